// tinyobjloader compiled from its header, for the fuzz build only (see CMakeLists.txt).
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
