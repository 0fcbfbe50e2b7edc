// The OpenGL ES 3.0 entry points the renderer uses, loaded at run time from the current context, so
// the same code drives an ES 3.0 context and a desktop GL 3.3 core one.
#pragma once
// Declares the GL functions as pointers in the Gl namespace, so a call reads Gl::Clear instead of
// glClear. One list of types and names drives the declarations here and the definitions and
// loading in GlApi.cpp, which keeps the three in step. Load has to succeed with a context current
// before the pointers are used, since they start out null. Setting the prototypes macro to 0 must
// come before the include: gl3.h then leaves out its own function declarations, and the program
// need not link against a GL library for them.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace Korvane::Gl {

// The list takes a macro X and applies it to a pointer type and a name without the gl prefix. For
// X(PFNGLCLEARPROC, Clear) the declaring macro gives an extern pointer named Clear, the defining
// one sets it to null, and the loading one asks for "glClear". To add a function, add one line
// here with its gl3.h pointer type; the lines before the last need their trailing backslash. An
// added name also becomes required, because Load returns false if the loader cannot find it.
#define KORVANE_GL_FUNCTIONS(X)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
  X(PFNGLATTACHSHADERPROC, AttachShader)                         \
  X(PFNGLBEGINQUERYPROC, BeginQuery)                             \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                 \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                               \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                             \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
  X(PFNGLCLEARPROC, Clear)                                       \
  X(PFNGLCLEARCOLORPROC, ClearColor)                             \
  X(PFNGLCOLORMASKPROC, ColorMask)                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
  X(PFNGLCREATESHADERPROC, CreateShader)                         \
  X(PFNGLCULLFACEPROC, CullFace)                                 \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
  X(PFNGLDELETEQUERIESPROC, DeleteQueries)                       \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)           \
  X(PFNGLDELETESHADERPROC, DeleteShader)                         \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
  X(PFNGLDEPTHMASKPROC, DepthMask)                               \
  X(PFNGLDISABLEPROC, Disable)                                   \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)           \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)       \
  X(PFNGLENABLEPROC, Enable)                                     \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
  X(PFNGLENDQUERYPROC, EndQuery)                                 \
  X(PFNGLFINISHPROC, Finish)                                     \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)   \
  X(PFNGLFRONTFACEPROC, FrontFace)                               \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
  X(PFNGLGENQUERIESPROC, GenQueries)                             \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                 \
  X(PFNGLGENTEXTURESPROC, GenTextures)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
  X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                 \
  X(PFNGLGETERRORPROC, GetError)                                 \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
  X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
  X(PFNGLGETSTRINGPROC, GetString)                               \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
  X(PFNGLREADPIXELSPROC, ReadPixels)                             \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)           \
  X(PFNGLSCISSORPROC, Scissor)                                   \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
  X(PFNGLUNIFORM2FVPROC, Uniform2fv)                             \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                             \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
  X(PFNGLVIEWPORTPROC, Viewport)

// Extern keeps these as declarations, so files that include the header share the one set of
// pointers defined in GlApi.cpp. The helper macro is undefined right after use to keep it from
// leaking into them.
#define KORVANE_GL_DECLARE(type, name) extern type name;
KORVANE_GL_FUNCTIONS(KORVANE_GL_DECLARE)
#undef KORVANE_GL_DECLARE

using ProcLoader = void* (*)(const char* name);
// Loads every entry point; false (with the missing name logged) when one is absent.
bool Load(ProcLoader loader);
// Result of the latest Load, and false before the first one. After a failed load it stays false
// even though the functions that were found have usable pointers, so check it before making GL
// calls.
bool Loaded();

}  // namespace Korvane::Gl
