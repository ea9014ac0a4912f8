#pragma once

#include <cstdint>
#include <vector>

/** The few things the snapshot tool asks of the display directly (the X server on Linux, GDI on
    Windows): what is on the screen, and mouse clicks that arrive as a user's would, at whichever
    window lies under the pointer. */
namespace ScreenAccess
{
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row, opaque
};

bool open();
void close();

/** The screen's size in pixels. */
void getSize (int& width, int& height);

/** The area of the top-most window that shows: the last one a program opened, such as a dialog
    of the editor's. False when no window shows. */
bool getTopWindowArea (int& x, int& y, int& width, int& height);

/** Reads an area of the screen as it is shown, the windows of every program included. */
bool grab (int x, int y, int width, int height, Pixels& out);

void movePointer (int x, int y);
void pressButton (bool down);
} // namespace ScreenAccess
