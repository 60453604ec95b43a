// SPDX-License-Identifier: MIT
#include "system/QtFileProgress.h"

namespace {
// How long an operation runs before its progress is shown.
constexpr int kShowAfterMs = 500;
} // namespace

QtFileProgress::QtFileProgress(QWidget *owner, const QString &title, int total)
    : m_dialog(owner)
{
    m_dialog.setWindowTitle(title);
    if (owner)
        m_dialog.setFont(owner->font());
    m_dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    // Modal, so that the dialog handles the user's input (its cancel button)
    // between files while no other window takes any.
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setMinimumDuration(kShowAfterMs);
    m_dialog.setRange(0, total);
}

bool QtFileProgress::Advance(int done, const QString &current)
{
    m_dialog.setLabelText(current);
    m_dialog.setValue(done);
    return !m_dialog.wasCanceled();
}
