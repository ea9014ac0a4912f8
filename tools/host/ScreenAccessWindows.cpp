/*
 * Provides the same screen services on Windows without holding a connection. open only checks that
 * a desktop window exists, and close has nothing to release. A grab copies the screen into a
 * memory bitmap and reads it back as 32-bit rows, top row first. The top window is whichever
 * window has the foreground, and clicks are queued as left-button input at the pointer's current
 * place.
 */
#include "ScreenAccess.h"

#include <windows.h>

// The same few screen services on Windows, through GDI and the input queue.
namespace ScreenAccess
{
bool open()
{
    return GetDesktopWindow() != nullptr;
}

void close()
{
}

void getSize (int& width, int& height)
{
    width = GetSystemMetrics (SM_CXSCREEN);
    height = GetSystemMetrics (SM_CYSCREEN);
}

bool getTopWindowArea (int& x, int& y, int& width, int& height)
{
    const HWND window = GetForegroundWindow();
    RECT area;

    if (window == nullptr || ! GetWindowRect (window, &area))
        return false;

    x = area.left;
    y = area.top;
    width = area.right - area.left;
    height = area.bottom - area.top;
    return true;
}

bool grab (int x, int y, int width, int height, Pixels& out)
{
    if (width <= 0 || height <= 0)
        return false;

    const HDC screen = GetDC (nullptr);
    const HDC memory = CreateCompatibleDC (screen);
    const HBITMAP bitmap = CreateCompatibleBitmap (screen, width, height);
    const HGDIOBJ previous = SelectObject (memory, bitmap);
    // Copies the screen area into the memory bitmap. The old object is selected back right after,
    // so the bitmap is no longer selected into a device context when GetDIBits reads it.
    bool ok = BitBlt (memory, 0, 0, width, height, screen, x, y, SRCCOPY) != 0;
    SelectObject (memory, previous);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    out.width = width;
    out.height = height;
    out.argb.assign ((size_t) width * (size_t) height, 0);
    // GetDIBits returns the number of rows it copied, so anything short of the full height counts
    // as a failure.
    ok = ok && GetDIBits (memory, bitmap, 0, (UINT) height, out.argb.data(), &info, DIB_RGB_COLORS) == height;

    // 32-bit BI_RGB rows leave the top byte without meaning, so alpha is set here. This also runs
    // when the read failed, and the buffer then holds a full-size, opaque black image.
    for (auto& pixel : out.argb)
        pixel |= 0xff000000u;

    // The bitmap, the memory context and the screen context are released on every path, after the
    // pixels have been read.
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return ok;
}

void movePointer (int x, int y)
{
    SetCursorPos (x, y);
}

void pressButton (bool down)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput (1, &input, sizeof (input));
}
} // namespace ScreenAccess
