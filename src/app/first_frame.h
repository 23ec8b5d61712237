#pragma once

#include <functional>

class QWidget;

// Runs `work` once, on the event loop turn after `window` first paints, so that start-up work
// nobody sees does not delay the first frame. Dropped if the window goes before it paints.
void runAfterFirstFrame(QWidget& window, std::function<void()> work);
