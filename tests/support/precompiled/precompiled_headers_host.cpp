// The program that compiles the test programs' shared headers once; it runs no test of its own.
#include <gtest/gtest.h>
