// SPDX-License-Identifier: MIT
#include "controls/Twips.h"

#include <QApplication>
#include <QPalette>

namespace ColourNumber {

QColor ToColor(std::uint32_t number)
{
    if (number & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (number & 0xFFu) {
        case 0x00: // scroll bar: the grey of a disabled list
            return palette.color(QPalette::Midlight);
        case 0x05: // window background
            return palette.color(QPalette::Base);
        case 0x08: // window text
        case 0x12: // button text
            return palette.color(QPalette::WindowText);
        case 0x0D: // highlight
            return palette.color(QPalette::Highlight);
        case 0x0E:
            return palette.color(QPalette::HighlightedText);
        case 0x18: // tooltip background
            return palette.color(QPalette::ToolTipBase);
        case 0x0F: // button face
        default:
            return palette.color(QPalette::Button);
        }
    }
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace ColourNumber
