// SPDX-License-Identifier: MIT
#pragma once

#include "core/AppState.h"

#include <QLatin1StringView>
#include <array>

// The settings that the start-up reads into the shared state and that the
// exit or the options dialog write back, each named once: a key read under
// one spelling cannot be written under another.

// A setting held in the shared state as the text that is stored.
struct TextSetting
{
    QLatin1StringView key;
    QString AppState::*field;
};

namespace SettingKey {
inline constexpr QLatin1StringView Dir("Dir");
inline constexpr QLatin1StringView ImageBoxN("ImageBoxN");
inline constexpr QLatin1StringView DExec("DExec");
inline constexpr QLatin1StringView FileSizeFlg("FileSizeFlg");
inline constexpr QLatin1StringView Wait("Wait");
inline constexpr QLatin1StringView Sound("Sound");
inline constexpr QLatin1StringView MainTop("MainTop");
// My List: the count, then one entry per key " 0", " 1", …
inline constexpr QLatin1StringView MyListCount("Count");
// Quick Access: the count, then one entry per key "frmQuick 0", "frmQuick 1", …
inline constexpr QLatin1StringView QuickCount("Count3");
inline constexpr QLatin1StringView QuickPrefix("frmQuick");
// A window's position: its name followed by "Top" or "Left".
inline constexpr QLatin1StringView TopSuffix("Top");
inline constexpr QLatin1StringView LeftSuffix("Left");
// The registered lists' windows, whose positions their switches read and write.
inline constexpr QLatin1StringView MyListWindow("frmMyList");
inline constexpr QLatin1StringView QuickWindow("frmQuick");
// The windows whose positions the options dialog reads and writes.
inline constexpr QLatin1StringView OptionWindow("frmOption");
inline constexpr QLatin1StringView SelectFileWindow("frmSelectFile");
} // namespace SettingKey

// The editor programs per file type: read at start, written at exit.
inline constexpr std::array<TextSetting, 7> kEditorSettings = {{
    {QLatin1StringView("BmpEdit"), &AppState::BmpEdit},
    {QLatin1StringView("IconEdit"), &AppState::IconEdit},
    {QLatin1StringView("WmfEdit"), &AppState::WmfEdit},
    {QLatin1StringView("GifEdit"), &AppState::GifEdit},
    {QLatin1StringView("JpgEdit"), &AppState::JpgEdit},
    {QLatin1StringView("WavEdit"), &AppState::WavEdit},
    {QLatin1StringView("DefEdit"), &AppState::DefEdit},
}};

// The type switches in the order of the options dialog's type boxes: read at
// start, written by the options dialog.
inline constexpr std::array<TextSetting, 11> kTypeSwitchSettings = {{
    {QLatin1StringView("BmpFile"), &AppState::BmpFile},
    {QLatin1StringView("DibFile"), &AppState::DibFile},
    {QLatin1StringView("IcoFile"), &AppState::IcoFile},
    {QLatin1StringView("CurFile"), &AppState::CurFile},
    {QLatin1StringView("WmfFile"), &AppState::WmfFile},
    {QLatin1StringView("EmfFile"), &AppState::EmfFile},
    {QLatin1StringView("GifFile"), &AppState::GifFile},
    {QLatin1StringView("JpegFile"), &AppState::JpegFile},
    {QLatin1StringView("JpgFile"), &AppState::JpgFile},
    {QLatin1StringView("JifFile"), &AppState::JifFile},
    {QLatin1StringView("WavFile"), &AppState::WavFile},
}};

// Whether to forget the editor button's file: read at start, written at exit.
inline constexpr TextSetting kFileNameClsSetting{QLatin1StringView("FileNameCls"), &AppState::FileNameCls};
