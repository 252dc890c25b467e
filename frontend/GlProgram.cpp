/*
 * Turns a pair of shader sources into one linked GL program and hands back the compiler's or
 * linker's text when a step fails. Build releases the old program first, so after a failure id()
 * is 0, and building again does not leak the earlier program.
 */
#include "frontend/GlProgram.hpp"

#include <vector>

namespace frontend {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as an empty C string.
        std::vector<char> text(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment,
                      std::initializer_list<const char*> attributes, std::string& whyNot) {
    Release();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) return whyNot = std::string("vertex shader of ") + name + ": " + log, false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        return whyNot = std::string("fragment shader of ") + name + ": " + log, false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    GLuint index = 0;
    // Locations take effect at link time, so they have to be bound before glLinkProgram.
    for (const char* a : attributes) glBindAttribLocation(id_, index++, a);
    glLinkProgram(id_);
    // GL keeps an attached shader until its program is deleted, so this only gives up our own hold
    // on it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        whyNot = std::string("linking ") + name + ": " + text;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace frontend
