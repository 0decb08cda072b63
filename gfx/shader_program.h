// GLSL 1.20 programs built from text files: the GL 2.0 calls looked up at run time, a vertex
// and a fragment shader read from data/shaders/, each compiled behind a prelude of #defines,
// linked into one program, and the compiler's and linker's messages turned into lines that
// name the file and its own line. A program whose build fails leaves the last good one in use.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

// The GL 2.0 entry points the shader pipeline calls, or none (every member null) where the
// context lacks GL 2.0 or GLSL 1.20.
struct ShaderCalls {
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC getShaderInfoLog = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC getProgramInfoLog = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC getUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC uniform1i = nullptr;
    PFNGLUNIFORM1FPROC uniform1f = nullptr;
    PFNGLUNIFORM4FVPROC uniform4fv = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv = nullptr;
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
    explicit operator bool() const { return createShader != nullptr; }
};

// The current context's calls: GL 2.0 or later whose GL_SHADING_LANGUAGE_VERSION is 1.20 or
// later, every entry point found; otherwise none.
ShaderCalls shaderCalls();

// Whether a GL_SHADING_LANGUAGE_VERSION string ("1.20", "4.50 ...") is at least 1.20.
bool offersGlsl120(const char* version);

// The lines of a compiler's or linker's log as the program prints them,
// "lumevra: data/shaders/NAME:LINE: message". Mesa writes "0:12(5): error: message"; a line
// of another form keeps its text, after the file's name.
std::vector<std::string> shaderMessages(const std::string& name, const std::string& log);

// The first lines of every shader: the language version and the #defines of the variant, then
// a #line directive, so that the file's first line is line 1 in the compiler's messages.
std::string shaderPrelude(const std::vector<std::string>& defines);

// A file of data/shaders/ as read: its text, or why it could not be read.
struct ShaderFile {
    std::string name;  // its name in data/shaders/
    std::string text;
    std::string failure;  // empty when it was read
};
ShaderFile readShaderFile(const std::string& name);

// One linked program from two files of data/shaders/.
class ShaderProgram {
  public:
    ShaderProgram(std::string vertexName, std::string fragmentName)
        : vertexFile(std::move(vertexName)), fragmentFile(std::move(fragmentName)) {}

    // Reads both files again and builds them behind `prelude`. On success the new program
    // takes the place of the old one, which is deleted; on failure the old one stays and
    // `messages` holds the lines to print. True when the new program took its place.
    bool build(const ShaderCalls& gl, const std::string& prelude,
               std::vector<std::string>& messages);
    // As build, from the two files already read, so that the variants of one program, built
    // behind their own preludes, share one reading of the files.
    bool build(const ShaderCalls& gl, const ShaderFile& vertexText, const ShaderFile& fragmentText,
               const std::string& prelude, std::vector<std::string>& messages);
    const std::string& vertexName() const { return vertexFile; }
    const std::string& fragmentName() const { return fragmentFile; }
    // The program, 0 before a build has succeeded.
    GLuint name() const { return program; }
    void release(const ShaderCalls& gl);

  private:
    std::string vertexFile;
    std::string fragmentFile;
    GLuint program = 0;
};
