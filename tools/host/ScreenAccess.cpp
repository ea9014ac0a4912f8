/*
 * Serves the screen services over one X connection held in a file-level pointer. open connects
 * once and later calls reuse that connection, and close drops it so that a later open connects
 * again. While no connection is set, every other call does nothing or reports false or a zero
 * size. Grabbing reads from the root window, so every program's windows are included, and each
 * pixel is turned into opaque ARGB through the image's channel masks. Pointer moves and button
 * presses go through the XTest extension and are flushed at once, so they reach the server before
 * the caller waits.
 */
#include "ScreenAccess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace ScreenAccess
{
namespace
{
Display* display = nullptr;

// Counts the zero bits below the mask's lowest set bit. For a mask of 0xff00 this gives 8, and for
// a mask of 0 it gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}

std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    // Moves the masked field down to bit 0 and scales it to 0..255, rounding to nearest. A 5-bit
    // field (maximum 31) holding 16 gives (16 * 255 + 15) / 31 = 132.
    const auto value = (pixel & mask) >> shiftOf (mask);
    const auto maximum = mask >> shiftOf (mask);
    return (std::uint32_t) ((value * 255 + maximum / 2) / maximum);
}
} // namespace

bool open()
{
    if (display == nullptr)
        display = XOpenDisplay (nullptr);

    return display != nullptr;
}

void close()
{
    if (display != nullptr)
        XCloseDisplay (display);

    display = nullptr;
}

void getSize (int& width, int& height)
{
    width = display != nullptr ? DisplayWidth (display, DefaultScreen (display)) : 0;
    height = display != nullptr ? DisplayHeight (display, DefaultScreen (display)) : 0;
}

bool getTopWindowArea (int& x, int& y, int& width, int& height)
{
    if (display == nullptr)
        return false;

    // Waits until the server has handled every request sent so far, so a window mapped just before
    // this call is already in the tree.
    XSync (display, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &numChildren) == 0)
        return false;

    // The children come in stacking order, the top-most last.
    bool found = false;

    for (unsigned int i = numChildren; i > 0 && ! found; --i)
    {
        XWindowAttributes attributes;

        // Only a viewable window counts, so unmapped children higher in the stack are passed over
        // and the search goes on downward.
        if (XGetWindowAttributes (display, children[i - 1], &attributes) != 0 && attributes.map_state == IsViewable)
        {
            x = attributes.x;
            y = attributes.y;
            width = attributes.width;
            height = attributes.height;
            found = true;
        }
    }

    // The list of children belongs to Xlib and is freed here whether a window was found or not.
    if (children != nullptr)
        XFree (children);

    return found;
}

bool grab (int x, int y, int width, int height, Pixels& out)
{
    if (display == nullptr || width <= 0 || height <= 0)
        return false;

    // Flushes pending drawing requests first, so the image holds what has just been drawn.
    XSync (display, False);
    XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    out.width = width;
    out.height = height;
    out.argb.resize ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (image, column, row);
            // Each channel is scaled on its own and then packed as 0xAARRGGBB with alpha forced to
            // 0xff. Row and column index a row-major vector of width * height entries.
            out.argb[(size_t) row * (size_t) width + (size_t) column] = 0xff000000u | channel (pixel, image->red_mask) << 16 | channel (pixel, image->green_mask) << 8 | channel (pixel, image->blue_mask);
        }
    }

    XDestroyImage (image);
    return true;
}

void movePointer (int x, int y)
{
    if (display == nullptr)
        return;

    XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
    XFlush (display);
}

void pressButton (bool down)
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
    XFlush (display);
}
} // namespace ScreenAccess
