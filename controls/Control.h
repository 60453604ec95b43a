// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <type_traits>

// How a control without a caption is named for assistive tools.
enum class AccessibleNaming {
    // By its tooltip, else by what it is.
    ToolTipFirst,
    // By what it is: its tooltip shows a value (a file size), which assistive
    // tools read as its description.
    KindOnly,
};

// Adds the properties the program reads back from its controls, in its own
// units: placement in twips and the back colour as a colour number. The
// exact values written are kept, so a control placed at 983 twips reads back
// 983 although it stands on a whole pixel; a move by other means (the user
// dragging a window) reads back as pixels × 15.
template <class W> class Control : public W
{
public:
    using W::W;

    int Left() const { return readTwips("kivoLeft", geometryPx().x()); }
    int Top() const { return readTwips("kivoTop", geometryPx().y()); }
    int Width() const { return readTwips("kivoWidth", geometryPx().width()); }
    int Height() const { return readTwips("kivoHeight", geometryPx().height()); }

    void SetLeft(int twips) { Move(twips, Top(), Width(), Height()); }
    void SetTop(int twips) { Move(Left(), twips, Width(), Height()); }
    void SetWidth(int twips) { Move(Left(), Top(), twips, Height()); }
    void SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }

    void Move(int left, int top, int width, int height)
    {
        const QRect px = Twips::ToPxRect(left, top, width, height);
        applyGeometry(px);
        this->setProperty("kivoLeft", left);
        this->setProperty("kivoTop", top);
        this->setProperty("kivoWidth", width);
        this->setProperty("kivoHeight", height);
    }

    std::uint32_t BackColor() const
    {
        const QVariant v = this->property("kivoBackColor");
        return v.isValid() ? v.toUInt() : ColourNumber::ButtonFace;
    }
    void SetBackColor(std::uint32_t number)
    {
        this->setProperty("kivoBackColor", number);
        QPalette p = this->palette();
        const QColor c = ColourNumber::ToColor(number);
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Button, c);
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }

    QString ToolTipText() const { return this->toolTip(); }
    void SetToolTipText(const QString &text)
    {
        this->setToolTip(text);
        RefreshAccessibleName();
    }

    // What the control is ("ファイル", "ファイル名 3"), its accessible name
    // when it has neither a caption nor (with ToolTipFirst) a tooltip.
    QString AccessibleKind() const { return m_accessibleKind; }
    void SetAccessibleKind(const QString &kind, AccessibleNaming naming = AccessibleNaming::ToolTipFirst)
    {
        m_accessibleKind = kind;
        m_accessibleNaming = naming;
        RefreshAccessibleName();
    }

    // Names the control for assistive tools: its caption, else its tooltip,
    // else what it is. A control with a caption keeps Qt's own name, which is
    // the caption and follows every change of it; Qt gives the tooltip as the
    // description. Runs on every change of the tooltip, the kind or the
    // caption.
    void RefreshAccessibleName() { this->setAccessibleName(accessibleNameText()); }

    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool on) { this->setEnabled(on); }
    // A control counts as visible when it is not hidden itself, even while
    // its window is not on screen.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool on) { this->setVisible(on); }

protected:
    // The accessible name to set, empty where Qt names the control by its
    // caption.
    virtual QString accessibleNameText() const
    {
        if (!caption().isEmpty())
            return QString();
        if (m_accessibleNaming == AccessibleNaming::ToolTipFirst && !ToolTipText().isEmpty())
            return ToolTipText();
        return m_accessibleKind;
    }

    // Top-level windows place their frame; child controls their own rect.
    virtual QRect geometryPx() const
    {
        if (this->isWindow())
            return QRect(this->pos(), this->size());
        return this->geometry();
    }
    virtual void applyGeometry(const QRect &px)
    {
        if (this->isWindow()) {
            this->move(px.topLeft());
            this->resize(px.size());
        } else {
            this->setGeometry(px);
        }
    }

private:
    // The text a button or a label shows; other controls have no caption.
    QString caption() const
    {
        if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_base_of_v<QLabel, W>)
            return this->text();
        else
            return QString();
    }

    int readTwips(const char *name, int px) const
    {
        const QVariant v = this->property(name);
        if (v.isValid() && Twips::ToPx(v.toInt()) == px)
            return v.toInt();
        return Twips::FromPx(px);
    }

    QString m_accessibleKind;
    AccessibleNaming m_accessibleNaming = AccessibleNaming::ToolTipFirst;
};
