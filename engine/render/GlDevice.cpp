/*
 * Draws meshes, particles, full-screen passes and overlays through the Gl pointers, which must be
 * loaded, with a context current, before a device is made. A frame runs from BeginFrame through an
 * optional BeginScene and EndScene pair to EndFrame. A draw gets its program from Use, which
 * builds it on demand, then applies render state and uniforms and issues the call. Instance data
 * goes through one shared stream buffer, while meshes and textures carry their GL names and
 * uploaded version in a handle of their own, so an unchanged resource is not uploaded again.
 */
#include "engine/render/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"

namespace Korvane {
namespace {

// UploadMesh packs vertices in this layout, and its attribute offsets 0, 12, 24 and 28 follow from
// the sizes. A new field means changing the stride, the copies and the pointers together.
constexpr size_t kVertexStride = 36;  // position 12, normal 12, colour 4, uv 8
// Instance data of a frame is tens of kilobytes; a software driver keeps a copy of the ring and of the
// one it orphans, so it stays small.
constexpr size_t kStreamBytes = 512u << 10;

// The order must match the engine uniform constants such as kView: Build stores the location of
// entry i in engine[i], and ApplyFrameUniforms writes through the same index.
const char* kEngineNames[] = {"k_View",        "k_Proj",     "k_ViewProj",   "k_InvViewProj", "k_CameraPos",
                              "k_CameraRight", "k_CameraUp", "k_ScreenSize", "k_Time",        "k_LightDir",
                              "k_LightColor",  "k_Ambient",  "k_FogColor",   "k_FogParams",   "k_BendDistance",
                              "k_FillDir",     "k_FillColor"};

// Returns a compiled shader that the caller must delete, or 0 after logging the driver's message.
// The text in what names the shader and its keywords, so a failing variant can be told from its
// siblings.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what) {
  GLuint s = Gl::CreateShader(stage);
  const char* src = source.c_str();
  Gl::ShaderSource(s, 1, &src, nullptr);
  Gl::CompileShader(s);
  GLint ok = 0;
  Gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    Gl::GetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("Shader " + what + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log);
    Gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Creates GL objects at once, so the context must already be current. The frame and scene targets
// are left until a size is known.
GlDevice::GlDevice(bool desktopGl, bool offscreenTarget) : desktop_(desktopGl), offscreen_(offscreenTarget) {
  Gl::GenVertexArrays(1, &emptyVao_);
  Gl::GenBuffers(1, &stream_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, stream_);
  Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kStreamBytes), nullptr, GL_DYNAMIC_DRAW);
  streamSize_ = kStreamBytes;

  // The particle quad: corners at +-0.5 with uvs.
  const float quad[] = {-0.5f, -0.5f, 0, 0, 0.5f, -0.5f, 1, 0, 0.5f, 0.5f, 1, 1, -0.5f, 0.5f, 0, 1};
  const uint16_t quadIdx[] = {0, 1, 2, 0, 2, 3};
  Gl::GenVertexArrays(1, &quadVao_);
  Gl::BindVertexArray(quadVao_);
  Gl::GenBuffers(1, &quadVbo_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  Gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  Gl::EnableVertexAttribArray(0);
  // A quad vertex is four floats, so the stride is 16 bytes and the uv starts at byte 8. Locations
  // 0 and 3 are the position and uv slots that UploadMesh uses too.
  Gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
  Gl::EnableVertexAttribArray(3);
  Gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  Gl::GenBuffers(1, &quadIbo_);
  Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIdx), quadIdx, GL_STATIC_DRAW);
  // Divisor 1 advances attributes 4 to 6 once per particle instead of once per corner. Their
  // pointers are left to DrawParticles, because the offset into the stream buffer changes from
  // draw to draw.
  for (GLuint a = 4; a <= 6; ++a) {
    Gl::EnableVertexAttribArray(a);
    Gl::VertexAttribDivisor(a, 1);
  }

  Gl::GenVertexArrays(1, &overlayVao_);
  Gl::BindVertexArray(overlayVao_);
  Gl::GenBuffers(1, &overlayVbo_);
  Gl::GenBuffers(1, &overlayIbo_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The index buffer binding is stored in the vertex array, so binding overlayVao_ later brings
  // this buffer back. The array buffer binding is not, which is why DrawOverlay binds overlayVbo_
  // again.
  Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  Gl::EnableVertexAttribArray(0);
  Gl::EnableVertexAttribArray(2);
  Gl::EnableVertexAttribArray(3);
  Gl::BindVertexArray(0);

  Gl::FrontFace(GL_CW);  // front faces wind clockwise in the left-handed world
  // Less-or-equal lets a later pass over the same geometry draw at exactly the depth already
  // stored.
  Gl::DepthFunc(GL_LEQUAL);
  scratch_.reserve(1 << 16);
}

// Needs the context still current. Mesh and texture objects are not freed here; their names live
// in the resources' own handles and go through ReleaseMesh and ReleaseTexture.
GlDevice::~GlDevice() {
  for (auto& perShader : programs_)
    for (auto& p : perShader)
      if (p.id) Gl::DeleteProgram(p.id);
  GLuint vaos[] = {emptyVao_, quadVao_, overlayVao_};
  Gl::DeleteVertexArrays(3, vaos);
  GLuint bufs[] = {stream_, quadVbo_, quadIbo_, overlayVbo_, overlayIbo_};
  Gl::DeleteBuffers(5, bufs);
  DeleteTarget(frameTarget_);
  DeleteTarget(sceneTarget_);
  if (fragmentQuery_) Gl::DeleteQueries(1, &fragmentQuery_);
}

// ---- programs ----

bool GlDevice::Build(const Shader& shader, uint32_t variant, Program& p) {
  if (p.id) Gl::DeleteProgram(p.id);
  // Resetting the record drops old locations and the frame stamp. It is marked built before
  // compiling so that a failure is remembered: Use does not retry a broken variant until the
  // shader's generation changes.
  p = Program{};
  p.generation = shader.Generation();
  p.built = true;
  std::vector<std::string_view> kws;
  shader.VariantKeywords(variant, kws);
  std::string what;
  what += '"';
  what += shader.Name();
  what += '"';
  for (auto k : kws) {
    what += ' ';
    what += k;
  }
  // Both stages are compiled before either result is checked, so errors in the two are logged in
  // one go.
  GLuint vs = CompileStage(GL_VERTEX_SHADER, ComposeShaderSource(shader, variant, false, desktop_), what);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, ComposeShaderSource(shader, variant, true, desktop_), what);
  if (!vs || !fs) {
    if (vs) Gl::DeleteShader(vs);
    if (fs) Gl::DeleteShader(fs);
    p.failed = true;
    return false;
  }
  GLuint prog = Gl::CreateProgram();
  Gl::AttachShader(prog, vs);
  Gl::AttachShader(prog, fs);
  Gl::LinkProgram(prog);
  // A shader attached to a program is only flagged for deletion here and goes away with the
  // program, so nothing else has to track it.
  Gl::DeleteShader(vs);
  Gl::DeleteShader(fs);
  GLint ok = 0;
  Gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    Gl::GetProgramInfoLog(prog, sizeof(log), nullptr, log);
    Log::Error("Shader " + what + " does not link: " + log);
    Gl::DeleteProgram(prog);
    p.failed = true;
    return false;
  }
  p.id = prog;
  // A uniform the linker dropped gets location -1, which ApplyFrameUniforms tests before writing.
  for (int i = 0; i < kEngineUniformCount; ++i) p.engine[i] = Gl::GetUniformLocation(prog, kEngineNames[i]);
  GLint count = 0;
  Gl::GetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  // Uniform1i writes to the program in use, so the program is bound before the sampler units are
  // set below.
  Gl::UseProgram(prog);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    Gl::GetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
    std::string n(name);
    // Names starting with k_ are kept out of the per-material list; the engine's own values are
    // written by ApplyFrameUniforms.
    if (n.rfind("k_", 0) == 0) continue;
    // GL reports an array as "name[0]". The property id is made from the bare name, while the
    // location is still looked up with the reported one.
    if (auto b = n.find('['); b != std::string::npos) n.resize(b);
    UserUniform u{Shader::PropertyToID(n), Gl::GetUniformLocation(prog, name), type, -1};
    // Active uniforms without a location, such as members of a uniform block, cannot be set
    // through the Uniform calls.
    if (u.location < 0) continue;
    if (type == GL_SAMPLER_2D) {
      // Samplers take units 0, 1, 2 and so on in the order GL lists them. The unit is stored in
      // the program, so setting it once per build is enough; other types keep -1, which is how the
      // draw code tells them apart.
      u.unit = unit++;
      Gl::Uniform1i(u.location, u.unit);
    }
    p.uniforms.push_back(u);
  }
  return true;
}

// Finds the program for a variant, building it if it is new or the shader's generation has moved
// on. Returns null for an index out of range or a failed build. The pointer refers into programs_,
// whose vectors may grow on a later call, so don't keep it beyond the draw. With countLate set, a
// build is counted as late, meaning a draw had to wait for it.
GlDevice::Program* GlDevice::Use(const Shader& shader, uint32_t variant, bool countLate) {
  if (variant >= shader.VariantCount()) return nullptr;
  if (programs_.size() <= static_cast<size_t>(shader.Index())) programs_.resize(shader.Index() + 1);
  auto& perShader = programs_[shader.Index()];
  if (perShader.size() < shader.VariantCount()) perShader.resize(shader.VariantCount());
  Program& p = perShader[variant];
  if (!p.built || p.generation != shader.Generation()) {
    if (countLate) ++stats_.lateCompiles;
    Build(shader, variant, p);
  }
  return p.failed ? nullptr : &p;
}

// Builds ahead of the first draw, so the compile is not counted as late.
bool GlDevice::PrepareVariant(const Shader& shader, uint32_t variant) { return Use(shader, variant, false) != nullptr; }

// Checks without building anything. A failed program, or one from an earlier shader generation,
// counts as not ready.
bool GlDevice::IsVariantReady(const Shader& shader, uint32_t variant) const {
  if (programs_.size() <= static_cast<size_t>(shader.Index())) return false;
  const auto& perShader = programs_[shader.Index()];
  if (perShader.size() <= variant) return false;
  const Program& p = perShader[variant];
  return p.built && !p.failed && p.generation == shader.Generation();
}

void GlDevice::ApplyFrameUniforms(Program& p) {
  // Uniform values persist in the program, so they are written once per program for a given frame
  // stamp. New frame values need a new stamp, or programs that already carry the old one will keep
  // their old values.
  if (p.stamp == frame_.stamp) return;
  p.stamp = frame_.stamp;
  const FrameUniforms& f = frame_;
  auto m4 = [&](int i, const Matrix4& m) {
    if (p.engine[i] >= 0) Gl::UniformMatrix4fv(p.engine[i], 1, GL_FALSE, &m[0][0]);
  };
  auto v3 = [&](int i, const Vector3& v) {
    if (p.engine[i] >= 0) Gl::Uniform3fv(p.engine[i], 1, &v[0]);
  };
  auto v4 = [&](int i, const Vector4& v) {
    if (p.engine[i] >= 0) Gl::Uniform4fv(p.engine[i], 1, &v[0]);
  };
  auto f1 = [&](int i, float v) {
    if (p.engine[i] >= 0) Gl::Uniform1f(p.engine[i], v);
  };
  m4(kView, f.view);
  m4(kProj, f.proj);
  m4(kViewProj, f.viewProj);
  m4(kInvViewProj, f.invViewProj);
  v3(kCameraPos, f.cameraPosition);
  v3(kCameraRight, f.cameraRight);
  v3(kCameraUp, f.cameraUp);
  v4(kScreenSize, Vector4(static_cast<float>(width_), static_cast<float>(height_), 1.f / static_cast<float>(width_),
                          1.f / static_cast<float>(height_)));
  f1(kTime, f.time);
  v3(kLightDir, f.lightDirection);
  v4(kLightColor, f.lightColor.ToVector4());
  v4(kAmbient, f.ambient.ToVector4());
  v4(kFogColor, f.fogColor.ToVector4());
  v3(kFogParams, f.fogParams);
  f1(kBendDistance, f.bendDistance);
  v3(kFillDir, f.fillDirection);
  v4(kFillColor, f.fillColor.ToVector4());
}

void GlDevice::ApplyValues(Program& p, const Material& material, const PropertyBlock* block) {
  const PropertyBlock& globals = Shader::Globals();
  for (const UserUniform& u : p.uniforms) {
    // The draw's property block wins over the material, and the material over the shader globals.
    const PropertyValue* v = block ? block->Find(u.property) : nullptr;
    if (!v) v = material.Values().Find(u.property);
    if (!v) v = globals.Find(u.property);
    if (u.unit >= 0) {
      // A missing value or one of another type falls back to the white texture, so a shader that
      // multiplies by the sample keeps its colour unchanged.
      const Texture* t =
          v && v->type == PropertyType::Texture && v->texture ? v->texture.get() : Texture::White().get();
      BindTexture(t, u.unit);
      continue;
    }
    // A property that is set nowhere is written as zero rather than skipped; otherwise the value
    // left in the program by an earlier material would show through.
    Vector4 value = v && v->type != PropertyType::Texture ? v->value : Vector4(0);
    switch (u.type) {
      case GL_FLOAT:
        Gl::Uniform1f(u.location, value.x);
        break;
      case GL_FLOAT_VEC2:
        Gl::Uniform2fv(u.location, 1, &value[0]);
        break;
      case GL_FLOAT_VEC3:
        Gl::Uniform3fv(u.location, 1, &value[0]);
        break;
      case GL_FLOAT_VEC4:
        Gl::Uniform4fv(u.location, 1, &value[0]);
        break;
      case GL_INT:
      case GL_BOOL:
        // Integers and booleans are stored as floats in the property, and the cast drops the
        // fraction: 2.9 becomes 2.
        Gl::Uniform1i(u.location, static_cast<GLint>(value.x));
        break;
      default:
        break;
    }
  }
}

// Sends only the state that differs from the cached values. The cache is right as long as changes
// go through here or update it as Clear does; BeginFrame sets it to -1, which matches no state and
// forces the first draw to send everything.
void GlDevice::ApplyState(const ShaderDesc& d) {
  int blend = static_cast<int>(d.blend);
  if (blend != blend_) {
    blend_ = blend;
    if (d.blend == BlendMode::Opaque) {
      Gl::Disable(GL_BLEND);
    } else {
      Gl::Enable(GL_BLEND);
      if (d.blend == BlendMode::Alpha)
        Gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      else
        Gl::BlendFunc(GL_ONE, GL_ONE);
    }
  }
  if (int z = d.zTest ? 1 : 0; z != zTest_) {
    zTest_ = z;
    if (z)
      Gl::Enable(GL_DEPTH_TEST);
    else
      Gl::Disable(GL_DEPTH_TEST);
  }
  if (int w = d.zWrite ? 1 : 0; w != zWrite_) {
    zWrite_ = w;
    Gl::DepthMask(w ? GL_TRUE : GL_FALSE);
  }
  if (int c = static_cast<int>(d.cull); c != cull_) {
    cull_ = c;
    if (d.cull == CullMode::Off) {
      Gl::Disable(GL_CULL_FACE);
    } else {
      Gl::Enable(GL_CULL_FACE);
      Gl::CullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
}

// ---- resources ----

void GlDevice::BindTexture(const Texture* t, int unit) {
  // The handle belongs to the texture and is updated in place, even though the texture itself is
  // const here.
  GpuHandle& h = t->Gpu();
  Gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  if (h.device != id_) h = GpuHandle{};  // made by an earlier device: its names are gone
  if (h.a == 0) {
    Gl::GenTextures(1, &h.a);
    // Version 0 stands for nothing uploaded, so the upload below relies on the texture's own
    // version being different from 0.
    h.version = 0;
    h.device = id_;
  }
  Gl::BindTexture(GL_TEXTURE_2D, h.a);
  if (h.version != t->Version()) {
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the image would shear.
    Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel for a coverage-only texture; the overlay shader reads its red as alpha (GLES and
    // WebGL 2 have no swizzle to do it in the texture).
    const bool alphaOnly = t->Format() == TextureFormat::Alpha8;
    Gl::TexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, t->Width(), t->Height(), 0, alphaOnly ? GL_RED : GL_RGBA,
                   GL_UNSIGNED_BYTE, t->Pixels().data());
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps or the texture
    // would be incomplete. Filter and wrap are sent along with the pixels, so a change to them
    // takes effect at the next version change.
    GLint filter = t->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    h.version = t->Version();
  }
}

// Creates the mesh's vertex array and buffers on first use and refills them when its version
// changes. Returns early when the copy is current, so callers must bind the vertex array
// themselves.
void GlDevice::UploadMesh(const Mesh& mesh) {
  GpuHandle& h = mesh.Gpu();
  if (h.device != id_) h = GpuHandle{};  // made by an earlier device: its names are gone
  if (h.a != 0 && h.version == mesh.Version()) return;
  if (h.a == 0) {
    h.device = id_;
    Gl::GenVertexArrays(1, &h.a);
    Gl::GenBuffers(1, &h.b);
    Gl::GenBuffers(1, &h.c);
    Gl::BindVertexArray(h.a);
    Gl::BindBuffer(GL_ARRAY_BUFFER, h.b);
    // Bound while the vertex array is, so the array remembers this index buffer and a draw needs
    // to bind only h.a.
    Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.c);
    auto stride = static_cast<GLsizei>(kVertexStride);
    Gl::EnableVertexAttribArray(0);
    Gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    Gl::EnableVertexAttribArray(1);
    Gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    Gl::EnableVertexAttribArray(2);
    // Colour is four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    Gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    Gl::EnableVertexAttribArray(3);
    Gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
    // Locations 4 to 7 take the four columns of the instance matrix, stepping once per instance.
    // DrawMeshes sets their pointers, as the data lies at a new stream offset for each draw.
    for (GLuint a = 4; a <= 7; ++a) {
      Gl::EnableVertexAttribArray(a);
      Gl::VertexAttribDivisor(a, 1);
    }
  } else {
    // Binding the vertex array also restores its index buffer, which the second BufferData below
    // writes to.
    Gl::BindVertexArray(h.a);
    Gl::BindBuffer(GL_ARRAY_BUFFER, h.b);
  }
  size_t n = mesh.VertexCount();
  scratch_.resize(n * kVertexStride);
  const auto& v = mesh.Vertices();
  const auto& nr = mesh.Normals();
  const auto& c = mesh.Colors();
  const auto& uv = mesh.UV();
  // Interleaves the separate arrays into 36-byte vertices. Normals, colours and uvs are read at
  // the same index as positions, so they need at least as many entries.
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = &scratch_[i * kVertexStride];
    std::memcpy(d, &v[i], 12);
    std::memcpy(d + 12, &nr[i], 12);
    std::memcpy(d + 24, &c[i], 4);
    std::memcpy(d + 28, &uv[i], 8);
  }
  GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), usage);
  const auto& idx = mesh.Indices();
  Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
  // Recorded after the upload, so the next draw of an unchanged mesh skips it.
  h.version = mesh.Version();
  h.count = static_cast<int>(idx.size());
}

void GlDevice::ReleaseMesh(GpuHandle& h) {
  if (h.a) Gl::DeleteVertexArrays(1, &h.a);
  GLuint bufs[] = {h.b, h.c};
  // The two buffers are created together, so testing one covers both. Clearing the handle
  // afterwards lets the mesh be uploaded afresh if it is drawn again.
  if (h.b) Gl::DeleteBuffers(2, bufs);
  h = GpuHandle{};
}

void GlDevice::ReleaseTexture(GpuHandle& h) {
  if (h.a) Gl::DeleteTextures(1, &h.a);
  h = GpuHandle{};
}

// Copies data into the shared buffer and returns its byte offset for the attribute pointers. It
// leaves stream_ bound as the array buffer. Use the offset before the next call, which may replace
// the storage.
GLintptr GlDevice::Stream(const void* data, size_t bytes) {
  Gl::BindBuffer(GL_ARRAY_BUFFER, stream_);
  if (bytes > streamSize_) {
    // Growth at least doubles the buffer: 600 KB into 512 KB gives 1024 KB, so a run of slightly
    // larger draws does not reallocate each time.
    streamSize_ = std::max(bytes, streamSize_ * 2);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamSize_), nullptr, GL_DYNAMIC_DRAW);
    streamHead_ = 0;
  } else if (streamHead_ + bytes > streamSize_) {
    // Orphan the old storage rather than wait for draws still reading it.
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamSize_), nullptr, GL_DYNAMIC_DRAW);
    // The new storage is empty, so writing starts again at the beginning.
    streamHead_ = 0;
  }
  auto offset = static_cast<GLintptr>(streamHead_);
  Gl::BufferSubData(GL_ARRAY_BUFFER, offset, static_cast<GLsizeiptr>(bytes), data);
  // Rounds the size up to a multiple of 256, so the next block starts aligned: 100 bytes move the
  // head by 256, and 300 bytes by 512. The head may pass the end, in which case the next non-empty
  // call starts over.
  streamHead_ += (bytes + 255) & ~static_cast<size_t>(255);
  return offset;
}

// ---- frame ----

// Sizes a framebuffer's colour and depth storage, making it on first use.
void GlDevice::SizeTarget(Target& t, int width, int height, const char* what) {
  if (!t.fbo) {
    Gl::GenFramebuffers(1, &t.fbo);
    Gl::GenRenderbuffers(1, &t.color);
    Gl::GenRenderbuffers(1, &t.depth);
  }
  Gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
  Gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  Gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  Gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  Gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  // Attaching again on a resize is harmless, since the same renderbuffers are given new storage.
  // The framebuffer is left bound, and callers bind the one they want next.
  Gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  Gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error(std::string("The ") + what + " framebuffer is incomplete.");
  t.width = width;
  t.height = height;
}

void GlDevice::DeleteTarget(Target& t) {
  if (t.fbo) Gl::DeleteFramebuffers(1, &t.fbo);
  GLuint rbs[] = {t.color, t.depth};
  if (t.color) Gl::DeleteRenderbuffers(2, rbs);
  // Resetting the record makes a second call do nothing and lets SizeTarget create the objects
  // anew.
  t = Target{};
}

// Does nothing when drawing to the default framebuffer, or when the offscreen target already has
// this size.
void GlDevice::EnsureTarget(int width, int height) {
  if (!offscreen_) return;
  if (frameTarget_.fbo && frameTarget_.width == width && frameTarget_.height == height) return;
  SizeTarget(frameTarget_, width, height, "offscreen");
}

void GlDevice::BeginFrame(int width, int height) {
  // A minimised window may report a size of 0. At least 1 keeps the target valid and the
  // reciprocals in the screen-size uniform finite.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  EnsureTarget(width_, height_);
  inScene_ = false;
  Gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? frameTarget_.fbo : 0);
  Gl::Viewport(0, 0, width_, height_);
  Gl::FrontFace(GL_CW);
  // Other code may have changed GL state between frames, so the cached values are forgotten and
  // the first draw sets them again.
  blend_ = zTest_ = zWrite_ = cull_ = -1;
}

// Redirects drawing to a smaller target, such as 960x540 in a 1280x720 frame, until EndScene
// stretches it to full size. The size is clamped to the frame, so the scene is never rendered
// larger than it.
void GlDevice::BeginScene(int width, int height) {
  width = std::clamp(width, 1, width_);
  height = std::clamp(height, 1, height_);
  if (width == width_ && height == height_) return;  // straight into the frame
  if (sceneTarget_.width != width || sceneTarget_.height != height) SizeTarget(sceneTarget_, width, height, "scaled scene");
  Gl::BindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.fbo);
  Gl::Viewport(0, 0, width, height);
  inScene_ = true;
}

void GlDevice::EndScene() {
  // Covers a scene drawn at full size, where BeginScene left the frame bound and there is nothing
  // to copy.
  if (!inScene_) return;
  inScene_ = false;
  const GLuint frame = offscreen_ ? frameTarget_.fbo : 0;
  Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo);
  Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
  // Copies colour with linear filtering. Depth is not copied, so draws after this test against the
  // frame's own depth buffer and not the scene's.
  Gl::BlitFramebuffer(0, 0, sceneTarget_.width, sceneTarget_.height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
  Gl::BindFramebuffer(GL_FRAMEBUFFER, frame);
  Gl::Viewport(0, 0, width_, height_);
}

void GlDevice::Clear(bool color, const Color& c, bool depth) {
  GLbitfield mask = 0;
  if (color) {
    Gl::ClearColor(c.r, c.g, c.b, c.a);
    Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // GL applies the depth mask to clears as well, so after a draw with depth writes off the clear
    // would do nothing. The cached value is updated to match, so ApplyState still knows the real
    // state.
    Gl::DepthMask(GL_TRUE);
    zWrite_ = 1;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) Gl::Clear(mask);
}

void GlDevice::DrawMeshes(const MeshDraw& d) {
  // An incomplete draw is dropped without a log entry; a variant that fails to build is also
  // skipped below.
  if (!d.mesh || !d.material || !d.material->GetShader() || d.instanceCount <= 0) return;
  const Shader& shader = *d.material->GetShader();
  Program* p = Use(shader, d.variant, true);
  if (!p) return;
  UploadMesh(*d.mesh);
  const GpuHandle& h = d.mesh->Gpu();
  // The index count is known only after the upload, so an empty mesh is caught here.
  if (h.count == 0) return;
  Gl::UseProgram(p->id);
  ApplyState(shader.Desc());
  ApplyFrameUniforms(*p);
  ApplyValues(*p, *d.material, d.block);
  GLintptr offset = Stream(d.instances, sizeof(Matrix4) * static_cast<size_t>(d.instanceCount));
  Gl::BindVertexArray(h.a);
  // An attribute pointer captures the array buffer bound at the time of the call, so stream_ must
  // be bound before the loop. With an offset of 4096, the four matrix columns are read from 4096,
  // 4112, 4128 and 4144.
  Gl::BindBuffer(GL_ARRAY_BUFFER, stream_);
  for (GLuint a = 0; a < 4; ++a)
    Gl::VertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                            reinterpret_cast<void*>(offset + static_cast<GLintptr>(a * sizeof(Vector4))));
  Gl::DrawElementsInstanced(GL_TRIANGLES, h.count, GL_UNSIGNED_INT, nullptr, d.instanceCount);
  ++stats_.drawCalls;
  stats_.instances += d.instanceCount;
  // Widened to 64 bits before multiplying, as index count times instances can be large. A mesh of
  // 36 indices drawn 10 times adds 120 triangles.
  stats_.triangles += static_cast<int64_t>(h.count / 3) * d.instanceCount;
}

void GlDevice::DrawParticles(const Material& material, const PropertyBlock* block, uint32_t variant,
                             const ParticleInstance* particles, int count) {
  if (count <= 0 || !material.GetShader()) return;
  const Shader& shader = *material.GetShader();
  Program* p = Use(shader, variant, true);
  if (!p) return;
  Gl::UseProgram(p->id);
  ApplyState(shader.Desc());
  ApplyFrameUniforms(*p);
  ApplyValues(*p, material, block);
  GLintptr offset = Stream(particles, sizeof(ParticleInstance) * static_cast<size_t>(count));
  Gl::BindVertexArray(quadVao_);
  // The corners stay in quadVbo_ from the constructor; only the instance attributes are pointed at
  // the stream. The loop reads three consecutive Vector4s from the start of ParticleInstance, so
  // its layout must keep them there.
  Gl::BindBuffer(GL_ARRAY_BUFFER, stream_);
  for (GLuint a = 0; a < 3; ++a)
    Gl::VertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(offset + static_cast<GLintptr>(a * sizeof(Vector4))));
  Gl::DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, count);
  ++stats_.drawCalls;
  stats_.instances += count;
  stats_.triangles += 2 * count;
}

void GlDevice::DrawFullscreen(const Material& material, const PropertyBlock* block, uint32_t variant) {
  if (!material.GetShader()) return;
  const Shader& shader = *material.GetShader();
  Program* p = Use(shader, variant, true);
  if (!p) return;
  Gl::UseProgram(p->id);
  ApplyState(shader.Desc());
  ApplyFrameUniforms(*p);
  ApplyValues(*p, material, block);
  // A core profile needs some vertex array bound even without vertex data. The shader gets no
  // attributes here and has to work out its three corners from gl_VertexID.
  Gl::BindVertexArray(emptyVao_);
  Gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  stats_.triangles += 1;
}

void GlDevice::DrawOverlay(const OverlayVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                           const Texture* texture) {
  // Looked up on the first call and kept for the life of the process, including a null result.
  static Shader* shader = Shader::Find("Hidden/Overlay");
  if (!shader || vertexCount <= 0 || indexCount <= 0) return;
  Program* p = Use(*shader, 0, true);
  if (!p) return;
  Gl::UseProgram(p->id);
  ApplyState(shader->Desc());
  ApplyFrameUniforms(*p);
  static const int alphaOnlyId = Shader::PropertyToID("_AlphaOnly");
  const Texture* t = texture ? texture : Texture::White().get();
  // The overlay has no material, so its uniforms are filled here instead of in ApplyValues.
  // Samplers get the given texture or white, and _AlphaOnly tells the shader to read coverage from
  // the red channel.
  for (const UserUniform& u : p->uniforms) {
    if (u.unit >= 0)
      BindTexture(t, u.unit);
    else if (u.property == alphaOnlyId)
      Gl::Uniform1f(u.location, t->Format() == TextureFormat::Alpha8 ? 1.f : 0.f);
  }
  // Bound before the index upload: the element buffer calls below act on the buffer belonging to
  // the current vertex array.
  Gl::BindVertexArray(overlayVao_);
  size_t vb = sizeof(OverlayVertex) * static_cast<size_t>(vertexCount);
  size_t ib = sizeof(uint16_t) * static_cast<size_t>(indexCount);
  Gl::BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The buffer grows to at least twice its size and does not shrink. Smaller overlays reuse it,
  // overwriting from the start.
  if (vb > overlayVboSize_) {
    overlayVboSize_ = std::max(vb, overlayVboSize_ * 2);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVboSize_), nullptr, GL_DYNAMIC_DRAW);
  }
  Gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices);
  if (ib > overlayIboSize_) {
    overlayIboSize_ = std::max(ib, overlayIboSize_ * 2);
    Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIboSize_), nullptr, GL_DYNAMIC_DRAW);
  }
  Gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices);
  auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
  Gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  Gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  Gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  // Indices are 16-bit, so one overlay draw can address at most 65536 vertices.
  Gl::DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += indexCount / 3;
}

// Leaves no vertex array bound, so index buffer binds made elsewhere cannot alter one of the
// device's.
void GlDevice::EndFrame() { Gl::BindVertexArray(0); }

void GlDevice::Finish() { Gl::Finish(); }

namespace {
constexpr GLenum kSamplesPassed = 0x8914;  // desktop GL's counting occlusion query; ES has only a boolean one
}

// Pairs with EndFragmentCount around the draws to measure. GL allows one active query of this
// kind, so the pairs must not nest.
void GlDevice::BeginFragmentCount() {
  if (!desktop_) return;
  if (!fragmentQuery_) Gl::GenQueries(1, &fragmentQuery_);
  Gl::BeginQuery(kSamplesPassed, fragmentQuery_);
}

int64_t GlDevice::EndFragmentCount() {
  if (!desktop_ || !fragmentQuery_) return -1;
  Gl::EndQuery(kSamplesPassed);
  GLuint count = 0;
  // Asking for the result waits until the GPU has finished the counted draws, so this stalls the
  // frame. Without desktop GL the method returns -1, which keeps "not measured" apart from a count
  // of 0.
  Gl::GetQueryObjectuiv(fragmentQuery_, GL_QUERY_RESULT, &count);
  return static_cast<int64_t>(count);
}

// Returns the frame as tightly packed RGBA, top row first. It reads the frame target, so a scaled
// scene has to be ended first to be included, and it leaves that framebuffer bound.
bool GlDevice::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = width_;
  height = height_;
  Gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? frameTarget_.fbo : 0);
  Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  size_t row = static_cast<size_t>(width) * 4;
  readback_.resize(row * static_cast<size_t>(height));
  Gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
  rgba.resize(readback_.size());
  // GL hands back the bottom row first, so rows are copied in reverse: at height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &readback_[static_cast<size_t>(height - 1 - y) * row], row);
  return Gl::GetError() == GL_NO_ERROR;
}

}  // namespace Korvane
