/*
 * Passes the command line on; ServerApp's result becomes the exit code.
 */
#include "server/ServerApp.h"

int main(int argc, char** argv) {
    return ServerApp::Main(argc, argv);
}
