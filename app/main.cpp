#include "ui/Application.h"

int main(int argc, char** argv) { return RunVelmar(argc, argv); }
