/*
 * Passes the process arguments to ondra::cmd::Main and returns its result.
 */
#include "cmd/root.h"

int main(int argc, char** argv) { return ondra::cmd::Main(argc, argv); }
