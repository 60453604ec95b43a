// SPDX-License-Identifier: MIT
#include "modules/WindowPositions.h"

#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "windows/App.h"
#include "windows/Form.h"

#include <optional>

// Keeps a window's place across runs through app.Store; loading and storing must build the same
// two keys from `name`. The caller gets the stored text in `top` and `left` even when it is no
// number, and each side is applied separately, so an unusable top still lets the left one move the
// window.
void LoadWindowPosition(App &app, Form &window, QLatin1StringView name, QString &top, QString &left)
{
    top = app.Store.Get(name + SettingKey::TopSuffix);
    left = app.Store.Get(name + SettingKey::LeftSuffix);
    if (const std::optional<int> twips = NumberText::StoredPosition(top))
        window.SetTop(*twips);
    if (const std::optional<int> twips = NumberText::StoredPosition(left))
        window.SetLeft(*twips);
}

void StoreWindowPosition(App &app, const Form &window, QLatin1StringView name)
{
    app.Store.Save(name + SettingKey::TopSuffix, NumberText::Str(window.Top()));
    app.Store.Save(name + SettingKey::LeftSuffix, NumberText::Str(window.Left()));
}
