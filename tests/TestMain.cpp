// The main function of every test program. Like the editor (GTK sets the C
// locale from LC_ALL/LANG when it starts), the tests take the C locale from
// the environment, so that a run under a locale with decimal commas shows
// any number that is formatted or read through it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (std::setlocale(LC_ALL, "") == nullptr) {
        const char* name = std::getenv("LC_ALL");
        std::fprintf(stderr, "The locale the environment names (LC_ALL=%s) is not installed.\n", name ? name : "");
        return 2;
    }
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
