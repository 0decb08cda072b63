// The user's own files: what kind a file is (an image or one of the model formats), and
// loading a model or a slide from any path, with a message for every file that cannot be used.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <string>

enum class UserFileKind { image, model3ds, modelDxf, modelObj, unknown };

// By the file's first bytes (the BMP, JPEG and PNG signatures, then a 3DS chunk, a DXF group
// code or an OBJ statement, as the models' file reader tells them), otherwise by the extension
// of its name (any case).
UserFileKind userFileKind(const std::string& path);

// A model of any format, as the scene draws it: in the three drawing modes.
class UserModel {
  public:
    explicit UserModel(std::string caption) : caption(std::move(caption)) {}
    virtual ~UserModel() = default;
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;

    virtual void draw(int mode) const = 0;

    const std::string caption;  // the entry's name in the model list: the file's name
};

// Loads the file as the model its kind says, with the GL context current. None when it cannot
// be loaded: the message (the loader's own, or one naming the path and the cause) was shown.
// loadFailed is as before the call either way, and so is every GL enable the loader touched.
std::unique_ptr<UserModel> loadUserModel(const std::string& path);

// Loads the image as a texture; false after its message when it cannot be loaded.
bool loadUserSlide(const std::string& path, GLuint& texture);

// The box for a file that is neither a model nor an image the program reads.
void showUnknownFileKind(const std::string& path);
