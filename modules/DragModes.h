// SPDX-License-Identifier: MIT
#pragma once

class App;

// The drag settings of the thumbnails: OLE mode drags files out to other
// programs, local mode drags inside the program.
void SetOleMode(App &app);
void SetLocalMode(App &app);
