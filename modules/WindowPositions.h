// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

class App;
class Form;

// A companion window's stored position: "<name>Top" and "<name>Left" in
// twips, as number text.

// Reads the stored position into top and left and moves the window there.
// A side not stored, or stored as no number, keeps the window's place.
void LoadWindowPosition(App &app, Form &window, QLatin1StringView name, QString &top, QString &left);
// Stores the window's position as number text with its leading blank.
void StoreWindowPosition(App &app, const Form &window, QLatin1StringView name);
