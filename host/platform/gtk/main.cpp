/*
 * Entry point; the exit code is whatever runHost returns.
 */
#include "host.h"

int main(int argc, char** argv) {
    return scrivlet::gtk::runHost(argc, argv);
}
