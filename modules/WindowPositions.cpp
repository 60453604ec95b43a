// SPDX-License-Identifier: MIT
#include "modules/WindowPositions.h"

#include "core/KivoError.h"
#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "windows/App.h"
#include "windows/Form.h"

#include <optional>

namespace {
// The whole twips of a stored position. A damaged value is passed over so
// that the window still opens, at its last place.
std::optional<int> storedTwips(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        return NumberText::IntPart(NumberText::ToDoubleStrict(text));
    } catch (const KivoError &) {
        return std::nullopt;
    }
}
} // namespace

void LoadWindowPosition(App &app, Form &window, QLatin1StringView name, QString &top, QString &left)
{
    top = app.Store.Get(name + SettingKey::TopSuffix);
    left = app.Store.Get(name + SettingKey::LeftSuffix);
    if (const std::optional<int> twips = storedTwips(top))
        window.SetTop(*twips);
    if (const std::optional<int> twips = storedTwips(left))
        window.SetLeft(*twips);
}

void StoreWindowPosition(App &app, const Form &window, QLatin1StringView name)
{
    app.Store.Save(name + SettingKey::TopSuffix, NumberText::Str(window.Top()));
    app.Store.Save(name + SettingKey::LeftSuffix, NumberText::Str(window.Left()));
}
