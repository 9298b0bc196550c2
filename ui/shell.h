#pragma once

class TApplication;

// Start-up after the application object exists: its title, then the settings
// window (the main window) and the hidden output window.
void setUpApplication(TApplication &application);
