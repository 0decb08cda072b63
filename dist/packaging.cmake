# The Debian package that `cpack -G DEB` (and `make package`) makes from the install rules:
# installed under /usr, its Depends computed by dpkg-shlibdeps from the libraries the program
# links, the program stripped of its debugging information and of the compiler's notes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumevra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumevra")
# The maintainer, as the changelog's entries sign: a name and an address. The address is under
# .example, a domain kept for examples, until the project has one of its own.
set(CPACK_PACKAGE_CONTACT "Lumevra developers <developers@lumevra.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself at run time for its GL context, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time demonstration of projective texture mapping")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A point light doubles as a slide projector: a stained-glass image is cast
with perspective onto a room and onto one displayed model, as if the light
shone through a small pane of coloured glass hanging in front of it. The
model (a ring, a sphere, a teapot, five solids, or a 3DS, DXF or OBJ file of
your own) casts its shadow on the room. Everything is drawn with the
fixed-function OpenGL 1.1 pipeline and GLU.")
include(CPack)
