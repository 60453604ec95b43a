// SPDX-License-Identifier: MIT
#include "windows/frmOption.h"

#include "controls/CheckBox.h"

namespace {
// Type, caption and pattern of each type box, in the pattern's order.
struct TypeBox
{
    const char *name;
    const char *caption;
    const char *pattern;
};
constexpr TypeBox kTypes[] = {
    {"CheBMP", "BMP", "*.BMP;"}, {"CheDIB", "DIB", "*.DIB;"},    {"CheICO", "ICO", "*.ICO;"},
    {"CheCUR", "CUR", "*.CUR;"}, {"CheWMF", "WMF", "*.WMF;"},    {"CheEMF", "EMF", "*.EMF;"},
    {"CheGIF", "GIF", "*.GIF;"}, {"CheJPEG", "JPEG", "*.JPEG;"}, {"CheJPG", "JPG", "*.JPG;"},
    {"CheJIF", "JIF", "*.JIF;"}, {"CheWAV", "WAV", "*.WAV;"},
};
} // namespace

frmOption::frmOption(App &app)
    : Form(app, QStringLiteral("ｵﾌﾟｼｮﾝ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOption"));
    Move(105, 2130, 5790, 5190);
    std::array<CheckBox **, 11> targets = {&CheBMP, &CheDIB,  &CheICO, &CheCUR, &CheWMF, &CheEMF,
                                           &CheGIF, &CheJPEG, &CheJPG, &CheJIF, &CheWAV};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto *box = new CheckBox(QString::fromLatin1(kTypes[i].caption), this);
        box->setObjectName(QString::fromLatin1(kTypes[i].name));
        box->Move(360 + int(i / 6) * 2700, 720 + int(i % 6) * 420, 1500, 375);
        // Every type is listed until the settings say otherwise.
        box->setChecked(true);
        *targets[i] = box;
    }
    InstallEventRunner();
}

std::array<CheckBox *, 11> frmOption::TypeBoxes() const
{
    return {CheBMP, CheDIB, CheICO, CheCUR, CheWMF, CheEMF, CheGIF, CheJPEG, CheJPG, CheJIF, CheWAV};
}

QString frmOption::FilePatternRule() const
{
    QString pattern;
    const std::array<CheckBox *, 11> boxes = TypeBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->Value() == 1)
            pattern += QString::fromLatin1(kTypes[i].pattern);
    }
    if (pattern.endsWith(QLatin1Char(';')))
        pattern.chop(1);
    return pattern;
}
