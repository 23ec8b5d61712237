#pragma once

#include <chrono>
#include <functional>

class QWidget;

// Runs `work` once, on the event loop turn after `window` first paints, so that start-up work
// nobody sees does not delay the first frame; after `latest` at the latest (a window started
// minimised may not paint for long). Dropped if the window goes first.
void runAfterFirstFrame(QWidget& window, std::function<void()> work,
                        std::chrono::milliseconds latest);
