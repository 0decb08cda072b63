// The GL 2.0 calls looked up by name, the shader files read and compiled behind their prelude,
// the program linked, and the logs turned into the program's own error lines.
#include "gfx/shader_program.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "core/data_folder.h"
#include "gfx/gl_state.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

// A shader file is a page or two of text; anything far larger is not one.
constexpr std::uint64_t maxShaderFileBytes = std::uint64_t{1} << 20;

template <typename Procedure>
void lookUp(Procedure& procedure, const char* name) {
    procedure = reinterpret_cast<Procedure>(platform().glProcedure(name));
}

// The name as the messages give it. It is the shipped folder's name whatever --data chose, so
// that the line reads the same as the file's place in the source tree and in the install.
std::string shownName(const std::string& name) {
    return "data/shaders/" + name;
}

std::string infoLog(const ShaderCalls& gl, GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        gl.getProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl.getShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (isProgram) {
        gl.getProgramInfoLog(object, length, &written, log.data());
    } else {
        gl.getShaderInfoLog(object, length, &written, log.data());
    }
    log.resize(static_cast<std::size_t>(written));
    return log;
}

// Compiles one file behind the prelude; 0 and its messages when it was not read or does not
// compile.
GLuint compile(const ShaderCalls& gl, GLenum kind, const ShaderFile& file,
               const std::string& prelude, std::vector<std::string>& messages) {
    if (!file.failure.empty()) {
        messages.push_back("lumevra: " + shownName(file.name) + ": " + file.failure);
        return 0;
    }
    const std::string& text = file.text;
    // Two strings: the prelude's lines are counted in the first, and its #line numbers the
    // file's own lines from 1 in the second.
    const GLchar* strings[2] = {prelude.c_str(), text.c_str()};
    const GLint lengths[2] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(text.size())};
    const GLuint shader = gl.createShader(kind);
    gl.shaderSource(shader, 2, strings, lengths);
    gl.compileShader(shader);
    GLint compiled = GL_FALSE;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    for (std::string& line : shaderMessages(file.name, infoLog(gl, shader, false)))
        messages.push_back(std::move(line));
    if (messages.empty())
        messages.push_back("lumevra: " + shownName(file.name) + ": does not compile");
    gl.deleteShader(shader);
    return 0;
}

}  // namespace

bool offersGlsl120(const char* version) {
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 20);
}

ShaderCalls shaderCalls() {
    if (!versionAtLeast(2, 0)) return {};
    const GLubyte* glsl = glGetString(GL_SHADING_LANGUAGE_VERSION);
    if (!offersGlsl120(reinterpret_cast<const char*>(glsl))) return {};
    ShaderCalls gl;
    lookUp(gl.createShader, "glCreateShader");
    lookUp(gl.shaderSource, "glShaderSource");
    lookUp(gl.compileShader, "glCompileShader");
    lookUp(gl.getShaderiv, "glGetShaderiv");
    lookUp(gl.getShaderInfoLog, "glGetShaderInfoLog");
    lookUp(gl.deleteShader, "glDeleteShader");
    lookUp(gl.createProgram, "glCreateProgram");
    lookUp(gl.attachShader, "glAttachShader");
    lookUp(gl.linkProgram, "glLinkProgram");
    lookUp(gl.getProgramiv, "glGetProgramiv");
    lookUp(gl.getProgramInfoLog, "glGetProgramInfoLog");
    lookUp(gl.deleteProgram, "glDeleteProgram");
    lookUp(gl.useProgram, "glUseProgram");
    lookUp(gl.getUniformLocation, "glGetUniformLocation");
    lookUp(gl.uniform1i, "glUniform1i");
    lookUp(gl.uniform1f, "glUniform1f");
    lookUp(gl.uniform4fv, "glUniform4fv");
    lookUp(gl.uniformMatrix4fv, "glUniformMatrix4fv");
    lookUp(gl.activeTexture, "glActiveTexture");
    const void* all[] = {
        reinterpret_cast<void*>(gl.createShader),
        reinterpret_cast<void*>(gl.shaderSource),
        reinterpret_cast<void*>(gl.compileShader),
        reinterpret_cast<void*>(gl.getShaderiv),
        reinterpret_cast<void*>(gl.getShaderInfoLog),
        reinterpret_cast<void*>(gl.deleteShader),
        reinterpret_cast<void*>(gl.createProgram),
        reinterpret_cast<void*>(gl.attachShader),
        reinterpret_cast<void*>(gl.linkProgram),
        reinterpret_cast<void*>(gl.getProgramiv),
        reinterpret_cast<void*>(gl.getProgramInfoLog),
        reinterpret_cast<void*>(gl.deleteProgram),
        reinterpret_cast<void*>(gl.useProgram),
        reinterpret_cast<void*>(gl.getUniformLocation),
        reinterpret_cast<void*>(gl.uniform1i),
        reinterpret_cast<void*>(gl.uniform1f),
        reinterpret_cast<void*>(gl.uniform4fv),
        reinterpret_cast<void*>(gl.uniformMatrix4fv),
        reinterpret_cast<void*>(gl.activeTexture),
    };
    for (const void* call : all)
        if (call == nullptr) return {};
    return gl;
}

// Mesa's lines read "0:12(5): error: message": the string's number, the line, the column in
// brackets, then the message. The string is always the file's (the prelude holds no error a
// file can cause), so only the line is kept.
std::vector<std::string> shaderMessages(const std::string& name, const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        int source = 0, number = 0, column = 0, taken = 0;
        std::string text = line;
        std::string where = shownName(name);
        if (std::sscanf(line.c_str(), "%d:%d(%d): %n", &source, &number, &column, &taken) == 3 &&
            taken > 0) {
            text = line.substr(static_cast<std::size_t>(taken));
            where += ':';
            where += std::to_string(number);
        }
        std::string shown = "lumevra: ";
        shown += where;
        shown += ": ";
        shown += text;
        lines.push_back(std::move(shown));
    }
    return lines;
}

std::string shaderPrelude(const std::vector<std::string>& defines) {
    std::string prelude = "#version 120\n";
    for (const std::string& define : defines) prelude += "#define " + define + "\n";
    // GLSL 1.20 numbers the line after "#line n" as n + 1 (the C rule, n itself, came with
    // GLSL 3.30), so "#line 0" makes the file's first line line 1.
    return prelude + "#line 0\n";
}

ShaderFile readShaderFile(const std::string& name) {
    const FileBytes read = readBoundedFile(dataPath("shaders/" + name), maxShaderFileBytes);
    if (!read.read()) return {name, {}, read.reason};
    return {name, std::string(read.bytes.begin(), read.bytes.end()), {}};
}

bool ShaderProgram::build(const ShaderCalls& gl, const std::string& prelude,
                          std::vector<std::string>& messages) {
    return build(gl, readShaderFile(vertexFile), readShaderFile(fragmentFile), prelude, messages);
}

bool ShaderProgram::build(const ShaderCalls& gl, const ShaderFile& vertexText,
                          const ShaderFile& fragmentText, const std::string& prelude,
                          std::vector<std::string>& messages) {
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, vertexText, prelude, messages);
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentText, prelude, messages);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) gl.deleteShader(vertex);
        if (fragment != 0) gl.deleteShader(fragment);
        return false;
    }
    const GLuint linked = gl.createProgram();
    gl.attachShader(linked, vertex);
    gl.attachShader(linked, fragment);
    gl.linkProgram(linked);
    // The program keeps what it needs of its shaders; they go once it is linked.
    gl.deleteShader(vertex);
    gl.deleteShader(fragment);
    GLint status = GL_FALSE;
    gl.getProgramiv(linked, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        for (std::string& line : shaderMessages(fragmentFile, infoLog(gl, linked, true)))
            messages.push_back(std::move(line));
        if (messages.empty())
            messages.push_back("lumevra: " + shownName(fragmentFile) + ": does not link");
        gl.deleteProgram(linked);
        return false;
    }
    release(gl);
    program = linked;
    return true;
}

void ShaderProgram::release(const ShaderCalls& gl) {
    if (program != 0) gl.deleteProgram(program);
    program = 0;
}
