/*
 * Declares RunVelmar, which takes the command line and returns an int.
 */
#pragma once
int RunVelmar(int argc, char** argv);
