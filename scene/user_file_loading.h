// The user's own files: each read once, through the bounded read, its kind told from its
// first bytes and then its name, and loaded as the model or the slide its kind says, with a
// message for every file that cannot be used.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <string>

#include "core/file_kind.h"
#include "platform/bounded_file.h"
#include "scene/displayed_model.h"

// A user's file as read: its bytes, or why it could not be read, and its kind. A file that
// cannot be read has the kind its name says, so that its message is the model's or the
// image's.
struct UserFile {
    std::string path;
    FileBytes contents;
    FileKind kind = FileKind::none;
};

// Reads the whole file once (at most the size of the largest model or image) and tells its
// kind.
UserFile openUserFile(const std::string& path);

// A model of any format, as the scene shows it: lit by the projectors' images, fitted into the
// model slot.
class UserModel : public DisplayedModel {
  public:
    explicit UserModel(std::string caption) : caption(std::move(caption)) {}

    ModelColours colours() const override { return ModelColours::litByImages; }

    const std::string caption;  // the entry's name in the model list: the file's name
};

// Loads the file as the model its kind says, from its bytes, with the GL context current. None when
// it cannot be loaded: the message (the loader's own, or one naming the path and the cause) was
// shown. loadFailed is as before the call either way, and so is every GL enable the loader touched.
std::unique_ptr<UserModel> loadUserModel(const UserFile& file);

// Loads the image as a texture; false after its message when it cannot be loaded.
bool loadUserSlide(const UserFile& file, GLuint& texture);

// The box for a file that is neither a model nor an image the program reads.
void showUnknownFileKind(const UserFile& file);
