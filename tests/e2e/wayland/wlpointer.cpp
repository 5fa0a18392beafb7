// wlpointer: a pointer for the Wayland end-to-end tests. A headless compositor has no pointer of its
// own; this client makes one through the compositor's virtual-pointer protocol and moves it to
// places of the output layout (logical pixels, as xdg-output gives the outputs' places).
//   wlpointer COMMAND...     runs the commands in turn, then ends (and the pointer goes)
//   wlpointer -              reads commands from standard input, one a line, and answers each with
//                            "ok" once the compositor has taken it, or "error: ..." (the pointer
//                            stays as long as standard input is open)
// Commands:
//   move X Y                 to X, Y of the layout (motion_absolute + frame)
//   press [BUTTON]           BUTTON: left (the default), right, middle
//   release [BUTTON]
//   click [X Y]              press and release, after moving to X, Y when given
//   sleep MS                 waits MS milliseconds
//   layout                   prints "X Y W H", the box holding every output
#include "virtual-pointer-client.h"
#include "xdg-output-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Buttons go over the wire as these codes. ParseButton is where the words left, right and middle
// are turned into them.
constexpr uint32_t kButtonLeft = 0x110;  // Linux input event codes, as wl_pointer.button uses
constexpr uint32_t kButtonRight = 0x111;
constexpr uint32_t kButtonMiddle = 0x112;

// One output of the compositor, entered by OnGlobal and filled in later by the xdg-output events.
// Its address is handed to those listeners, so it must not move in memory while xdg exists.
struct Output {
    wl_output* output = nullptr;
    // The registry's number for this global, not a readable name; OnGlobalRemove finds the output
    // by it.
    uint32_t name = 0;
    // Null until both the output and the xdg-output manager have been announced; see WatchOutput.
    zxdg_output_v1* xdg = nullptr;
    // The size stays 0 until logical_size arrives, and Layout leaves such an output out.
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// State shared by the registry callbacks and the commands. The pointers start null, and main
// checks the two managers before any command runs.
struct Client {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    // A list rather than a vector: adding or removing an output leaves the others at their
    // addresses, which their listeners hold.
    std::list<Output> outputs;
};

// Milliseconds from a monotonic clock, cut to the 32 bits a Wayland timestamp has. The value wraps
// after about 49.7 days, so only differences between stamps mean anything.
uint32_t NowMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* output = static_cast<Output*>(data);
    output->width = width;
    output->height = height;
}
// Empty, but needed: libwayland aborts when an event arrives whose listener entry is null.
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {.logical_position = OnLogicalPosition,
                                                    .logical_size = OnLogicalSize,
                                                    .done = OnXdgDone,
                                                    .name = OnXdgName,
                                                    .description = OnXdgDescription};

// Asks for an output's logical place once both halves are known. Globals may be announced in any
// order, so OnGlobal calls this from the manager's branch and from the output's; the checks make
// the early call and a repeated one do nothing.
void WatchOutput(Client& client, Output& output) {
    if (client.outputManager == nullptr || output.xdg != nullptr) return;
    output.xdg = zxdg_output_manager_v1_get_xdg_output(client.outputManager, output.output);
    zxdg_output_v1_add_listener(output.xdg, &kXdgOutputListener, &output);
}

// Runs inside a round trip, once for each global at the start and again for those that appear
// later, such as a newly added output.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto& client = *static_cast<Client*>(data);
    const std::string_view which = interface;
    if (which == wl_seat_interface.name && client.seat == nullptr) {
        client.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
        client.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        // Binding above the offered version is a protocol error, and the listener covers events up
        // to version 2: an offer of 3 binds 2, an offer of 1 binds 1.
        client.outputManager = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
        // Catches up on outputs that were announced before the manager.
        for (auto& output : client.outputs) WatchOutput(client, output);
    } else if (which == wl_output_interface.name) {
        auto& output = client.outputs.emplace_back();
        output.name = name;
        output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        WatchOutput(client, output);
    }
}

void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto& client = *static_cast<Client*>(data);
    client.outputs.remove_if([name](Output& output) {
        if (output.name != name) return false;
        // The xdg object goes before the wl_output it describes, and both before the list entry
        // that its listener points to.
        if (output.xdg != nullptr) zxdg_output_v1_destroy(output.xdg);
        wl_output_destroy(output.output);
        return true;
    });
}
const wl_registry_listener kRegistryListener = {.global = OnGlobal, .global_remove = OnGlobalRemove};

// The box the compositor maps absolute motion to: the one holding every output.
bool Layout(const Client& client, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    // Inverted limits, so the first usable output replaces all four. With 1920x1080 at 0,0 and
    // 1280x720 at 1920,0 the box becomes 0 0 3200 1080.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const auto& output : client.outputs) {
        if (output.width <= 0 || output.height <= 0) continue;
        left = std::min(left, output.x);
        top = std::min(top, output.y);
        right = std::max(right, output.x + output.width);
        bottom = std::max(bottom, output.y + output.height);
    }
    // Still inverted: no output had a size. The caller's variables are left as they were.
    if (left > right) return false;
    x = left, y = top, width = right - left, height = bottom - top;
    return true;
}

// Accepts a whole decimal number only: "-5" passes, while "12px", an empty text and a value too
// large for long fail.
bool ParseInt(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

bool ParseButton(std::istringstream& words, uint32_t& button, std::string& error) {
    std::string name;
    if (!(words >> name) || name == "left") {
        button = kButtonLeft;
    } else if (name == "right") {
        button = kButtonRight;
    } else if (name == "middle") {
        button = kButtonMiddle;
    } else {
        error = "unknown button " + name;
        return false;
    }
    return true;
}

// Reads X and Y from words and queues the motion; the round trip at the end of Run delivers it.
// Click uses this too, with a stream of its own.
bool Move(Client& client, std::istringstream& words, std::string& error) {
    std::string xText, yText;
    long x = 0, y = 0;
    if (!(words >> xText >> yText) || !ParseInt(xText, x) || !ParseInt(yText, y)) {
        error = "move needs X Y";
        return false;
    }
    // Outputs added or moved since the last command: their places first.
    if (wl_display_roundtrip(client.display) < 0) {
        error = "the compositor went away";
        return false;
    }
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!Layout(client, left, top, width, height)) {
        error = "no outputs";
        return false;
    }
    // The right and bottom edges are outside: in a box 3200 wide starting at 0, x may be 0 to
    // 3199.
    if (x < left || y < top || x >= left + width || y >= top + height) {
        error = "outside the layout (" + std::to_string(left) + "," + std::to_string(top) + " " +
                std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // The protocol takes a position within an extent counted from 0, so the box's corner is
    // subtracted. With the box starting at -1920, x = -100 is sent as 1820. The range check above
    // keeps the unsigned casts from wrapping.
    zwlr_virtual_pointer_v1_motion_absolute(client.pointer, NowMs(), static_cast<uint32_t>(x - left),
                                            static_cast<uint32_t>(y - top), static_cast<uint32_t>(width),
                                            static_cast<uint32_t>(height));
    zwlr_virtual_pointer_v1_frame(client.pointer);
    return true;
}

// Queues one button change, closed by its own frame so that a press and a release stay separate
// events. Nothing here waits for the compositor; Run does.
void Button(Client& client, uint32_t button, bool pressed) {
    zwlr_virtual_pointer_v1_button(client.pointer, NowMs(), button,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(client.pointer);
}

// One command; the compositor has taken it when this returns true.
bool Run(Client& client, const std::string& line, std::string& error, std::string& output) {
    std::istringstream words(line);
    std::string command;
    // A blank line counts as done, with nothing sent.
    if (!(words >> command)) return true;
    uint32_t button = kButtonLeft;
    if (command == "move") {
        if (!Move(client, words, error)) return false;
    } else if (command == "press" || command == "release") {
        if (!ParseButton(words, button, error)) return false;
        Button(client, button, command == "press");
    } else if (command == "click") {
        std::string rest;
        std::getline(words, rest);
        // Anything but spaces after click must be a full X Y pair; with nothing there, the click
        // lands where the pointer already is.
        if (rest.find_first_not_of(' ') != std::string::npos) {
            std::istringstream place(rest);
            if (!Move(client, place, error)) return false;
        }
        Button(client, kButtonLeft, true);
        Button(client, kButtonLeft, false);
    } else if (command == "sleep") {
        std::string msText;
        long ms = 0;
        if (!(words >> msText) || !ParseInt(msText, ms) || ms < 0) {
            error = "sleep needs MS";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (command == "layout") {
        int32_t x = 0, y = 0, width = 0, height = 0;
        // The round trip takes in pending output changes, so the box is current.
        if (wl_display_roundtrip(client.display) < 0 || !Layout(client, x, y, width, height)) {
            error = "no outputs";
            return false;
        }
        output = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                 std::to_string(height);
    } else {
        error = "unknown command " + command;
        return false;
    }
    // Sends the queued requests and waits until the compositor has answered a sync placed behind
    // them. Requests are handled in order, so the answer means they were processed; a protocol
    // error or lost connection gives -1.
    if (wl_display_roundtrip(client.display) < 0) {
        error = "the compositor went away";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wlpointer - | COMMAND...   (move X Y, press, release, click [X Y], sleep MS, layout)\n");
        return 2;
    }
    Client client;
    client.display = wl_display_connect(nullptr);
    if (client.display == nullptr) {
        std::fprintf(stderr, "wlpointer: no compositor at WAYLAND_DISPLAY\n");
        return 1;
    }
    client.registry = wl_display_get_registry(client.display);
    wl_registry_add_listener(client.registry, &kRegistryListener, &client);
    // Globals, then the outputs' places.
    wl_display_roundtrip(client.display);
    // The first round trip brings the globals, and OnGlobal asks for the xdg outputs while
    // handling them. Their positions and sizes can only come with a second one.
    wl_display_roundtrip(client.display);
    if (client.manager == nullptr) {
        std::fprintf(stderr, "wlpointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    if (client.outputManager == nullptr) {
        std::fprintf(stderr, "wlpointer: the compositor offers no xdg-output\n");
        return 1;
    }
    // The null seat leaves the choice of seat to the compositor.
    client.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(client.manager, nullptr);
    if (wl_display_roundtrip(client.display) < 0) {
        std::fprintf(stderr, "wlpointer: the compositor refused a virtual pointer\n");
        return 1;
    }

    std::string error, output;
    if (std::string(argv[1]) == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            // Both strings outlive one command; without clearing, an earlier layout's box would be
            // printed in place of a later "ok".
            error.clear();
            output.clear();
            if (Run(client, line, error, output)) {
                // Layout answers with its box instead of "ok". The endl flushes, so a program
                // reading through a pipe gets each answer at once.
                std::cout << (output.empty() ? "ok" : output) << std::endl;
            } else {
                std::cout << "error: " << error << std::endl;
                // A bad command leaves the loop running, but a display error is permanent, so the
                // client ends.
                if (wl_display_get_error(client.display) != 0) return 1;
            }
        }
    } else {
        // Arguments are commands with their words: a command starts at each known name.
        static const std::vector<std::string> kCommands = {"move", "press", "release", "click", "sleep", "layout"};
        std::vector<std::string> lines;
        for (int i = 1; i < argc; ++i) {
            const std::string word = argv[i];
            // The first word opens a line even when unknown, so that Run can report it. "move 10
            // 20 click" becomes the two lines "move 10 20" and "click".
            if (lines.empty() || std::find(kCommands.begin(), kCommands.end(), word) != kCommands.end()) {
                lines.push_back(word);
            } else {
                lines.back() += " " + word;
            }
        }
        for (const auto& line : lines) {
            // The first failure ends the run, and the commands after it are not tried.
            if (!Run(client, line, error, output)) {
                std::fprintf(stderr, "wlpointer: %s: %s\n", line.c_str(), error.c_str());
                return 1;
            }
            if (!output.empty()) std::cout << output << std::endl;
            output.clear();
        }
    }
    // sway 1.7 can crash when a virtual pointer goes right after its first events: let it settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    zwlr_virtual_pointer_v1_destroy(client.pointer);
    // Makes sure the destroy request has been handled before the connection closes.
    wl_display_roundtrip(client.display);
    wl_display_disconnect(client.display);
    return 0;
}
