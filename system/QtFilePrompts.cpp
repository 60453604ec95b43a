// SPDX-License-Identifier: MIT
#include "system/QtFilePrompts.h"

#include "system/QtFileProgress.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The buttons of one dialog; a button the dialog does not offer stays null.
struct Buttons
{
    QPushButton *yes = nullptr;
    QPushButton *skip = nullptr;
    QPushButton *cancel = nullptr;
};

// Gives the box the icon, buttons and default button of one kind of prompt. The box owns the
// buttons, so the returned pointers are good only while it lives. Each kind sets cancel, because
// the escape button below is taken from it.
Buttons addButtons(QMessageBox &box, PromptKind kind)
{
    Buttons b;
    switch (kind) {
    case PromptKind::ConfirmTrash:
        box.setIcon(QMessageBox::Question);
        b.yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        // The "no" button is kept as cancel, so Ask reports a refusal as PromptAnswer::Cancel.
        b.cancel = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(b.yes);
        break;
    case PromptKind::ConfirmDelete:
        // Nothing can be restored afterwards: Enter does not delete.
        box.setIcon(QMessageBox::Warning);
        b.yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        b.cancel = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(b.cancel);
        break;
    case PromptKind::DeleteInstead:
        box.setIcon(QMessageBox::Warning);
        b.yes = box.addButton(QStringLiteral("削除(&D)"), QMessageBox::DestructiveRole);
        b.skip = box.addButton(QStringLiteral("スキップ(&S)"), QMessageBox::ActionRole);
        b.cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        // Enter skips here, so the deletion has to be chosen on purpose.
        box.setDefaultButton(b.skip);
        break;
    case PromptKind::Failed:
        box.setIcon(QMessageBox::Critical);
        // There is nothing to agree to after a failure: yes stays null, and Ask can only give Skip
        // or Cancel.
        b.skip = box.addButton(QStringLiteral("スキップ(&S)"), QMessageBox::ActionRole);
        b.cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        box.setDefaultButton(b.skip);
        break;
    }
    // Named outright, so that Escape does not depend on what Qt works out from the button roles,
    // which differ between the kinds.
    box.setEscapeButton(b.cancel);
    return b;
}

} // namespace

PromptAnswer QtFilePrompts::Ask(const FilePrompt &prompt)
{
    QMessageBox box(prompt.owner);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    if (prompt.owner)
        box.setFont(prompt.owner->font());
    const Buttons buttons = addButtons(box, prompt.kind);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    // The null check comes first because a button that is not offered is null as well: in a Failed
    // box, a null clicked would otherwise equal the null yes and count as agreement.
    if (clicked && clicked == buttons.yes)
        return PromptAnswer::Yes;
    if (clicked && clicked == buttons.skip)
        return PromptAnswer::Skip;
    // The cancel button, Escape and a box closed without a clicked button all end here, so
    // whatever is not a clear answer stops the operation.
    return PromptAnswer::Cancel;
}

std::unique_ptr<IFileProgress> QtFilePrompts::StartProgress(QWidget *owner, const QString &title, int total)
{
    // The caller owns the dialog, and destroying the returned object takes it off the screen.
    return std::make_unique<QtFileProgress>(owner, title, total);
}
