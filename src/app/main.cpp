// The kavrel host: creates the application and the window, runs the loop.

#include "app/startup.h"

int main(int argc, char** argv) {
    return runKavrel(argc, argv);
}
