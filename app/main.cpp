// escapade: everything but this entry point lives in the libraries (app/App.hpp).

#include "app/App.hpp"

#include <iostream>

int main(int argc, char** argv) {
    return escapade::appMain(argc, argv, std::cout, std::cerr);
}
