/*
 * Backs the dialog test seam with one answers file, whose path enable stores once. An empty path
 * means inactive, so every other call then does nothing.
 */
#include "dialog_seam.h"

#include <glib.h>

#include <fstream>
#include <sstream>

namespace scrivlet::gtk {
namespace {

std::string& answersPath() {
    static std::string path;
    return path;
}

}  // namespace

void DialogSeam::enable(bool automation) {
    const char* path = g_getenv("SCRIVLET_TEST_DIALOG_ANSWERS");
    if (automation && path != nullptr && *path != '\0') {
        answersPath() = path;
    }
}

bool DialogSeam::active() {
    return !answersPath().empty();
}

std::optional<std::string> DialogSeam::takeAnswer() {
    if (!active()) {
        return std::nullopt;
    }
    std::ifstream in(answersPath());
    std::string first;
    if (!in || !std::getline(in, first)) {
        return std::nullopt;
    }
    std::stringstream rest;
    rest << in.rdbuf();
    in.close();
    // Closes the input stream first, then rewrites the file without its first line, so each answer
    // is used only once.
    std::ofstream(answersPath(), std::ios::trunc) << rest.str();
    return first;
}

void DialogSeam::log(std::string_view jsonLine) {
    if (active()) {
        std::ofstream(answersPath() + ".log", std::ios::app) << jsonLine << '\n';
    }
}

}  // namespace scrivlet::gtk
