#pragma once

class HomeDashboardScreen;
class UpdateService;

// Connects a main window to the update service: the periodic check runs from the window's
// first frame until it closes, the banner shows while an update is available, and the
// banner's button opens the update dialog.
void connectUpdates(HomeDashboardScreen& home, UpdateService& service);
