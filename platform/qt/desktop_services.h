#pragma once
// Small desktop services: the clipboard (share codes travel through it) and opening a web
// page. Main thread only; they need a QGuiApplication.
#include <string>

namespace xq {

// Plain text of the system clipboard ("" when empty, not text, or there is no clipboard).
std::string clipboard_text();
// False when there is no clipboard (no QGuiApplication).
bool set_clipboard_text(const std::string& text);

// Asks the desktop to open `url` in a browser. Returns false when no browser could take
// it (common headless); callers treat that as "nothing happened", never as an error.
// Only http and https URLs are passed on, so a text from elsewhere never starts a program
// or opens a local file; anything else returns false.
bool open_web_page(const std::string& url);

}  // namespace xq
