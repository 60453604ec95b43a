// SPDX-License-Identifier: MIT
#pragma once

class App;

// Quick Access: brings the count label and the delete button up to date.
void ShowQuickCount(App &app);
