/*
 * Draws a RenderFrame with OpenGL ES 3.0 into the window. Create builds the programs, buffers and
 * atlas; after that a frame is BeginFrame, Submit, EndFrame. Submit draws the camera views into
 * textures first, then the world, through post effects if there are some, and the overlay last.
 * Meshes, sprites and targets sit in tables indexed by id minus one, and a mesh or sprite is
 * uploaded again when its asset's version changes. The passes share the GL state, m_viewProj,
 * m_scratch and one instance buffer, so their order matters.
 */
#include "frontend/gles_renderer.h"

#include "engine/core/log.h"
#include "engine/render/facet_corners.h"
#include "engine/render/sprite_factory.h"
#include "frontend/shaders.h"
#include "frontend/window.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

namespace Tovel::Frontend {
namespace {

using namespace Tovel::Engine;

// One interleaved vertex of 36 bytes as it lies in a mesh's buffer. Upload takes the offsets from
// the fields, but the component counts and types it passes to GL must be kept in step by hand.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Floats per instance: model matrix, tint, hue shift.
constexpr std::size_t InstanceFloats = 16 + 4 + 1;
// 21 floats make 84 bytes. BindInstances has the places of the parts in it as numbers (0, 16 and
// 20), and UploadWorld writes them in that order, so a change here needs all three.
constexpr GLsizei InstanceStride = static_cast<GLsizei>(InstanceFloats * sizeof(float));
// Shadows lie this far (in the depth buffer's units) in front of the ground they fall on.
constexpr float ShadowDepthOffset = -2.0f;
// The stencil under an unlit surface; the low bits count the sun's shadows laid on a pixel.
constexpr GLint UnlitStencil = 0x80;

// The shared overlay texture: room for the glyphs and two pages of icons beside the small
// sprites (each framed by a pixel, so a 1024 page takes 1026).
constexpr int AtlasWidth = 2048;
// Two framed 1024 pages side by side would need 2052 pixels, more than the width, so they have to
// stack: 2052 of the 3080 rows, which leaves 1028 for the rest. Init cuts both sides to the
// driver's limit.
constexpr int AtlasHeight = 3080;

// Floats per particle: position and size, colour.
constexpr std::size_t ParticleFloats = 8;
// Floats per rope vertex: position, colour.
constexpr std::size_t RopeFloats = 7;

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer, so the
// number is only dressed up as a pointer and nothing dereferences it.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Returns 0 on failure, with the driver's log in error, cut to what fits in 2048 bytes. On success
// the caller owns the shader and has to delete it.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment shader is not compiled when the vertex shader failed, so error keeps the first
    // message. Both failures then meet in one branch, where deleting shader 0 does nothing.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and lives as long as the program, so deleting
    // the program later frees all three.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Appends the 16 floats in stored order; BindInstances later feeds each four in a row to one
// vertex attribute.
void PushMatrix(std::vector<float>& out, const Matrix4& m) {
    out.insert(out.end(), m.m.begin(), m.m.end());
}

void PushColor(std::vector<float>& out, Color c) {
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// Soft round dot for particles without a sprite.
Image SoftDot(int size) {
    Image image(size, size);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The distance runs from the pixel's centre to the image's centre, in radii. At half
            // the radius a is 0.5 and the alpha 0.25 * 255 = 63; the corners lie beyond 1 and
            // clamp to 0. At size 32 the four middle pixels reach 232.
            const float d = Vector2::Distance({x + 0.5f, y + 0.5f}, {r, r}) / r;
            const float a = Maths::Clamp01(1.0f - d);
            image.At(x, y) = {255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)};
        }
    }
    return image;
}

} // namespace

// Asks GL by name on each call. A name the linked program does not use gives -1, which the
// glUniform calls ignore, so one piece of code can set values for variants that do not all have
// them.
int GlesRenderer::Program::Uniform(const char* name) const {
    return glGetUniformLocation(id, name);
}

std::unique_ptr<GlesRenderer> GlesRenderer::Create(Window& window, const RendererSettings& settings,
                                                   std::string& error) {
    // The pointer owns the renderer before Init runs, so a failure half way goes through the
    // destructor, which deletes what was already made. The window's GL context must be current.
    std::unique_ptr<GlesRenderer> r(new GlesRenderer(window));
    if (!r->Init(settings, error)) {
        return nullptr;
    }
    return r;
}

bool GlesRenderer::Init(const RendererSettings& settings, std::string& error) {
    struct Build {
        Program& program;
        const char* vertex;
        const char* fragment;
    };
    struct Variant {
        Program& program;
        const char* define;
        const char* vertex;
        const char* fragment;
    };
    // The place of a program in its array is the sum of its variant bits: MeshProgram and
    // DrawOverlay work out the same index, so each entry's defines must agree with its bits.
    for (const Variant& v :
         {Variant{m_meshPrograms[0], "", Shaders::MeshVertexBody, Shaders::MeshFragmentBody},
          Variant{m_meshPrograms[TexturedVariant], "#define TEXTURED\n", Shaders::MeshVertexBody,
                  Shaders::MeshFragmentBody},
          Variant{m_meshPrograms[FlatVariant], "#define FLAT\n", Shaders::MeshVertexBody,
                  Shaders::MeshFragmentBody},
          Variant{m_meshPrograms[FlatVariant | TexturedVariant], "#define FLAT\n#define TEXTURED\n",
                  Shaders::MeshVertexBody, Shaders::MeshFragmentBody},
          Variant{m_overlayPrograms[0], "", Shaders::OverlayVertexBody,
                  Shaders::OverlayFragmentBody},
          Variant{m_overlayPrograms[EffectsVariant], "#define EFFECTS\n",
                  Shaders::OverlayVertexBody, Shaders::OverlayFragmentBody}}) {
        // The version directive has to be the first line of a GLSL ES source, so the defines go
        // between it and the body, for the vertex and the fragment shader alike.
        const std::string defines = std::string("#version 300 es\n") + v.define;
        v.program.id = Link((defines + v.vertex).c_str(), (defines + v.fragment).c_str(), error);
        if (v.program.id == 0) {
            return false;
        }
    }
    for (const Build& b :
         {Build{m_shadowProgram, Shaders::ShadowVertex, Shaders::ShadowFragment},
          Build{m_particleProgram, Shaders::ParticleVertex, Shaders::TexturedFragment},
          Build{m_ropeProgram, Shaders::RopeVertex, Shaders::RopeFragment},
          Build{m_skyProgram, Shaders::SkyVertex, Shaders::SkyFragment},
          Build{m_postPrograms[0].program, Shaders::PostVertex, Shaders::OutlineDepthFragment},
          Build{m_postPrograms[1].program, Shaders::PostVertex, Shaders::ContrastDebuggerFragment},
          Build{m_postPrograms[2].program, Shaders::PostVertex,
                Shaders::GrayscaleDebuggerFragment}}) {
        b.program.id = Link(b.vertex, b.fragment, error);
        if (b.program.id == 0) {
            return false;
        }
    }

    // The names that PostProgram compares with an effect's shader. They pair by index with the
    // programs linked just above, so the two lists must keep the same order.
    m_postPrograms[0].shader = "Hidden/OutlineDepth";
    m_postPrograms[1].shader = "Hidden/ContrastDebugger";
    m_postPrograms[2].shader = "Hidden/GrayscaleDebugger";
    // The full-screen triangle is made from the vertex index alone.
    glGenVertexArrays(1, &m_postVao);

    // OpenGL ES 3.0 promises at least 2048 pixels a side, so the width holds but the height may
    // shrink: a driver with that limit gets 2048 x 2048. Sprites that then find no room are drawn
    // from textures of their own.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    m_atlas.emplace(std::min<int>(AtlasWidth, maxSide), std::min<int>(AtlasHeight, maxSide));
    glGenTextures(1, &m_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    // Reserves the storage without filling it. Texels are undefined until UploadToAtlas writes a
    // slot, so only placed slots may be sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_atlas->Width(), m_atlas->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black; none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::string fontError;
    // A font that does not load is not fatal: m_font stays null and the text paths test for it.
    // Glyphs that find no room in the atlas do end Init.
    m_font = FontAtlas::Load(settings.fontPath, fontError);
    if (m_font == nullptr) {
        Log::Error(fontError + "; text will not be drawn (set the font path to a .ttf file)");
    } else {
        const Image& glyphs = m_font->AtlasImage();
        m_fontSlot = m_atlas->Place(glyphs.width, glyphs.height);
        // From here on a font implies a slot. TextTexture and OverlayTexture dereference
        // m_fontSlot on the strength of m_font alone.
        if (!m_fontSlot) {
            error = "the glyphs do not fit in a texture on this driver";
            return false;
        }
        UploadToAtlas(*m_fontSlot, glyphs);
    }
    // Small textures for draws without a picture: white for a sprite the assets do not know, clear
    // for a render target nothing has drawn yet, the dot for plain particles and contact shadows.
    m_white = MakeTexture(Image(1, 1, {255, 255, 255, 255}), false);
    m_clear = MakeTexture(Image(1, 1, {0, 0, 0, 0}), false);
    m_softDot = MakeTexture(SoftDot(32), true);

    glGenBuffers(1, &m_instanceVbo);

    // Corners in triangle strip order, around the origin and one unit wide, so that a particle's
    // size is the full side of its quad.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &m_particleVao);
    glBindVertexArray(m_particleVao);
    glGenBuffers(1, &m_particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m_particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Attributes 1 and 2 step once per instance, while the corner in attribute 0 steps per vertex.
    // Their pointers are set at each draw, because every run starts elsewhere in the buffer.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &m_ropeVao);
    glBindVertexArray(m_ropeVao);
    glGenBuffers(1, &m_ropeVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_ropeVbo);
    const auto ropeStride = static_cast<GLsizei>(RopeFloats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ropeStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ropeStride, Offset(3 * sizeof(float)));

    glGenVertexArrays(1, &m_overlayVao);
    glBindVertexArray(m_overlayVao);
    glGenBuffers(1, &m_overlayVbo);
    glGenBuffers(1, &m_overlayIbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    // The index buffer binding belongs to the bound vertex array, so this must come after
    // glBindVertexArray. The vertex buffer is instead remembered by each glVertexAttribPointer
    // call, so it has to be bound before those.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_overlayIbo);
    const auto overlayStride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride,
                          Offset(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride,
                          Offset(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, overlayStride,
                          Offset(offsetof(OverlayVertex, color)));
    // The three effect sets go to attributes 3, 4 and 5 as four floats each. AddToRun looks at two
    // of them to choose the program.
    const std::size_t effectOffsets[] = {offsetof(OverlayVertex, uv1), offsetof(OverlayVertex, uv2),
                                         offsetof(OverlayVertex, uv3)};
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(3 + k);
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, overlayStride,
                              Offset(effectOffsets[k]));
    }
    // Unbound so that a later index buffer bind does not change the overlay's vertex array.
    glBindVertexArray(0);

    // Meshes wind so that the outward face is clockwise on screen (x right, y up, z forward).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    m_screen = m_window.DrawableSize();
    return true;
}

// Runs with the GL context still current, so the window must live longer than the renderer. GL
// ignores the name 0 in its delete calls, so table slots that were never filled need no test.
GlesRenderer::~GlesRenderer() {
    for (const GpuMesh& m : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (const GpuTexture& t : m_sprites) {
        glDeleteTextures(1, &t.id);
    }
    for (const GpuTarget& t : m_targets) {
        DeleteTarget(t);
    }
    const GLuint textures[] = {m_white, m_clear, m_softDot, m_atlasTexture};
    glDeleteTextures(4, textures);
    const GLuint buffers[] = {m_instanceVbo, m_particleQuad, m_particleVbo,
                              m_ropeVbo,     m_overlayVbo,   m_overlayIbo};
    glDeleteBuffers(6, buffers);
    const GLuint arrays[] = {m_particleVao, m_ropeVao, m_overlayVao};
    glDeleteVertexArrays(3, arrays);
    for (const Program& p : m_meshPrograms) {
        glDeleteProgram(p.id);
    }
    for (const Program& p : m_overlayPrograms) {
        glDeleteProgram(p.id);
    }
    for (const Program* p : {&m_shadowProgram, &m_particleProgram, &m_ropeProgram, &m_skyProgram}) {
        glDeleteProgram(p->id);
    }
    for (const NamedProgram& p : m_postPrograms) {
        glDeleteProgram(p.program.id);
    }
    glDeleteVertexArrays(1, &m_postVao);
    DeletePostTargets();
}

// glGetString may return null, and building a string from null is undefined, so each part falls
// back to a question mark.
std::string GlesRenderer::DeviceName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name != nullptr ? name : "?") + " / " + (version != nullptr ? version : "?");
}

// The caller owns the texture. It is left bound to the active texture unit, replacing what was
// there, so a caller picks the unit before asking for a texture.
unsigned GlesRenderer::MakeTexture(const Image& image, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Images keep the top row first; GL wants the bottom row first, so v grows upwards.
    const std::vector<Color32> flipped = RowsBottomUp(image);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Gives the texture to draw a sprite with, uploading it on first use. Ids start at 1, hence the
// index id minus one; an id the assets do not know returns white before that index is used.
unsigned GlesRenderer::Texture(SpriteId id, const RenderAssets& assets) {
    const SpriteAsset* sprite = assets.FindSprite(id);
    if (sprite == nullptr) {
        return m_white;
    }
    if (sprite->renderTarget) {
        // The table may be shorter than the id when no view has been drawn into this target, or
        // hold colour 0 after EnsureTarget failed; both show as transparent.
        const bool drawn = id.value <= m_targets.size() && m_targets[id.value - 1].color != 0;
        return drawn ? m_targets[id.value - 1].color : m_clear;
    }
    if (m_sprites.size() < id.value) {
        m_sprites.resize(id.value);
    }
    GpuTexture& t = m_sprites[id.value - 1];
    // A changed picture gets a new texture, as its size may differ too. The old one is deleted
    // first, so a name returned earlier must not be kept across frames.
    if (t.version != sprite->version) {
        glDeleteTextures(1, &t.id);
        t.id = MakeTexture(sprite->image, true);
        t.version = sprite->version;
    }
    return t.id;
}

// Returns the mesh's buffers, filling them only when the asset's version is new, or null for an
// unknown id. The pointer goes into m_meshes, and a later call that grows the table can move its
// entries, so use it before the next call.
const GlesRenderer::GpuMesh* GlesRenderer::Upload(MeshId id, const RenderAssets& assets) {
    const MeshAsset* asset = assets.FindMesh(id);
    if (asset == nullptr) {
        return nullptr;
    }
    if (m_meshes.size() < id.value) {
        m_meshes.resize(id.value);
    }
    GpuMesh& g = m_meshes[id.value - 1];
    if (g.version == asset->version) {
        return &g;
    }
    const Mesh& mesh = asset->mesh;
    // A faceted mesh shares the corners of its facets (see ShareFacetCorners); any other is
    // drawn as it is.
    const std::optional<FacetCornerLayout> shared = ShareFacetCorners(mesh);
    // Reads normals, colours and uv at the index of the position, so those arrays must be at least
    // as long as the vertices.
    const auto vertexOf = [&mesh](std::size_t i) {
        const Vector3 p = mesh.vertices[i], n = mesh.normals[i];
        const Color32 c = mesh.colors[i].ToColor32();
        return MeshVertex{
            {p.x, p.y, p.z}, {n.x, n.y, n.z}, {mesh.uv[i].x, mesh.uv[i].y}, {c.r, c.g, c.b, c.a}};
    };
    std::vector<MeshVertex> vertices;
    if (shared) {
        vertices.reserve(shared->sources.size());
        // Each source is the index of the mesh vertex that this output vertex copies; the layout's
        // own triangles refer to the new order, so vertices and indices must come from the same
        // branch.
        for (const std::uint32_t source : shared->sources) {
            vertices.push_back(vertexOf(source));
        }
    } else {
        vertices.reserve(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            vertices.push_back(vertexOf(i));
        }
    }
    // Points into shared or the asset's mesh without copying. Both live until glBufferData below
    // has taken the bytes.
    const void* indices = shared ? static_cast<const void*>(shared->triangles.data())
                                 : static_cast<const void*>(mesh.triangles.data());
    const std::size_t indexCount = shared ? shared->triangles.size() : mesh.triangles.size();
    // The names are made once and kept; a new version only refills the same buffers.
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Bound first, so that the index buffer and the attribute layout below are recorded in this
    // mesh's vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(MeshVertex, color)));
    // The instance attributes: four for the matrix, then tint and hue shift, each stepping once
    // per instance. They are enabled here without pointers, so BindInstances must run before each
    // draw of this mesh.
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indexCount);
    // A mesh with shared corners has to be drawn by the FLAT programs; MeshProgram picks them by
    // this flag.
    g.flat = shared.has_value();
    g.version = asset->version;
    return &g;
}

// Starts the counters from zero and reads the window's size again, so a resize takes effect from
// this frame. Submit and ReadPixels work with the size stored here.
void GlesRenderer::BeginFrame() {
    m_current = {};
    m_screen = m_window.DrawableSize();
}

void GlesRenderer::EndFrame() {
    m_window.SwapBuffers();
    // The counts are copied only when the frame is complete, so m_last holds whole frames while
    // m_current is still adding up.
    m_last = m_current;
}

// Reads the framebuffer that is bound, which is the window's after Submit. A swap leaves the back
// buffer undefined, so it belongs between Submit and EndFrame. Returns false, leaving out
// untouched, when the window has no area.
bool GlesRenderer::ReadPixels(Image& out) {
    const int w = static_cast<int>(m_screen.x), h = static_cast<int>(m_screen.y);
    if (w <= 0 || h <= 0) {
        return false;
    }
    Image bottomUp(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    out = Image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // GL returns the bottom row first: with a height of 3, row 0 of the result comes from
            // row 2.
            Color32 c = bottomUp.At(x, h - 1 - y);
            c.a = 255; // the window's alpha is not part of the picture
            out.At(x, y) = c;
        }
    }
    return true;
}

// Points the instance attributes of the bound vertex array at one batch's part of the shared
// buffer. OpenGL ES 3.0 has no draw call with a first instance, so the offset goes into the
// pointers: instance 10 starts at byte 840, its tint at 904 and its hue shift at 920.
void GlesRenderer::BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const std::size_t base = firstInstance * InstanceFloats * sizeof(float);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                              Offset(base + c * 4 * sizeof(float)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                          Offset(base + 16 * sizeof(float)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, InstanceStride,
                          Offset(base + 20 * sizeof(float)));
}

// Draws the batches in list order from the instances UploadWorld wrote. In the shadow pass the
// caller has bound the program and set the blending, so only geometry is submitted and materials
// are ignored.
void GlesRenderer::DrawBatches(const std::vector<MeshBatch>& batches, std::size_t& instanceCursor,
                               bool shadowPass, const RenderAssets& assets) {
    const Program* bound = nullptr;
    for (const MeshBatch& b : batches) {
        const std::size_t first = instanceCursor;
        // Moves on before a batch can be skipped, since its instances are in the buffer all the
        // same. Batches of 3, 5 and 2 start at 0, 3 and 8; the third must start at 8 even if the
        // second is not drawn.
        instanceCursor += b.instances.size();
        if (shadowPass && !b.castShadows) {
            continue;
        }
        const GpuMesh* mesh = Upload(b.mesh, assets);
        if (mesh == nullptr || mesh->indexCount == 0) {
            continue;
        }
        if (!shadowPass) {
            const Program& program = MeshProgram(b.material, mesh->flat);
            // Saves changing the program between batches that share one. It starts as null, so the
            // first batch drawn in a call binds its own.
            if (bound != &program) {
                bound = &program;
                glUseProgram(program.id);
            }
            const Color c = b.material.baseColor;
            glUniform4f(program.Uniform("uBaseColor"), c.r, c.g, c.b, c.a);
            // Unlit surfaces: white ambient, no sun.
            const bool lit = b.material.lit;
            const Vector3 sun = lit ? m_sunColor : Vector3::Zero();
            glUniform3f(program.Uniform("uLightColor"), sun.x, sun.y, sun.z);
            const Color ambient = lit ? m_ambient : Color::White();
            glUniform3f(program.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
            const Color below = lit ? m_groundAmbient : Color::White();
            glUniform3f(program.Uniform("uGroundAmbient"), below.r, below.g, below.b);
            glUniform1f(program.Uniform("uRim"), lit ? m_rim : 0.0f);
            // The test lets everything through and only sets the value to write. A lit surface
            // writes 0, which wipes the mark of an unlit one behind it. Without shadows the
            // stencil test is off and this has no effect.
            glStencilFunc(GL_ALWAYS, lit ? 0 : UnlitStencil, 0xFF);
            if (b.material.texture.Valid()) {
                // The unit is chosen before Texture is called, because a first upload binds the
                // new texture to whichever unit is active.
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, Texture(b.material.texture, assets));
            }
        }
        glBindVertexArray(mesh->vao);
        BindInstances(first);
        const auto count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++m_current.drawCalls;
        // Shadows add draw calls only; the mesh counts describe the visible pass. A mesh of 12
        // indices with 5 instances counts as 20 triangles.
        if (!shadowPass) {
            ++m_current.meshBatches;
            m_current.meshInstances += count;
            m_current.triangles +=
                static_cast<std::size_t>(mesh->indexCount / 3) * b.instances.size();
        }
    }
}

// Draws the opaque casters once more, flattened onto the ground height, and darkens what is there.
// It relies on the colours DrawMeshes stored, on the depth it left and on its marks in the
// stencil.
void GlesRenderer::DrawShadows(const RenderFrame& frame, const RenderAssets& assets) {
    const DirectionalLight& light = frame.light;
    const Vector3 dir = light.direction.Normalized();
    // A sun at or under the horizon casts nothing; a low one casts at most ten times a height.
    if (dir.y > -0.1f) {
        return;
    }
    // The ground faces up: in shadow it keeps the ambient part of its light.
    const float sun = -dir.y;
    // The share of the light that is left in shadow, per channel. With ambient 0.4, direct 0.75
    // and sun 0.8 the lit ground has 1.0, so the shadow multiplies it by 0.4. Ground without light
    // divides nothing and stays as it is.
    const auto shade = [&](float ambient, float direct) {
        const float lit = ambient + direct * sun;
        return lit > 0.0f ? ambient / lit : 1.0f;
    };
    glUseProgram(m_shadowProgram.id);
    glUniformMatrix4fv(m_shadowProgram.Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.Data());
    glUniform3f(m_shadowProgram.Uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform1f(m_shadowProgram.Uniform("uGroundHeight"), light.shadowHeight);
    glUniform3f(m_shadowProgram.Uniform("uShade"), shade(m_ambient.r, m_sunColor.x),
                shade(m_ambient.g, m_sunColor.y), shade(m_ambient.b, m_sunColor.z));

    // Only the faces turned to the sun are kept (face culling stays on): flattened, they cover
    // a closed caster's whole shadow and an upward card's. Overlapping casters darken once.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(ShadowDepthOffset, ShadowDepthOffset);
    glEnable(GL_STENCIL_TEST);
    // Passes only where the stencil is 0: a lit pixel without a shadow so far. Drawing raises it
    // to 1, so a second caster fails there, and a pixel marked 0x80 as unlit fails from the start.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    // Multiplies the pixel already there by the shader's output and adds nothing, so the shade
    // works as a factor.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    // The opaque instances lie at the start of the buffer, so this pass counts from 0 again.
    // Transparent batches cast no shadow.
    std::size_t cursor = 0;
    DrawBatches(m_batches.opaque, cursor, true, assets);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Uploads m_scratch and binds the particle program with the two axes the quads are spread along.
// The callers fill m_scratch first, and afterwards bind the vertex array and set the instance
// pointers themselves.
void GlesRenderer::UseQuadProgram(Vector3 right, Vector3 up) {
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_scratch.size() * sizeof(float)),
                 m_scratch.data(), GL_STREAM_DRAW);
    glUseProgram(m_particleProgram.id);
    glUniformMatrix4fv(m_particleProgram.Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.Data());
    glUniform3f(m_particleProgram.Uniform("uCameraRight"), right.x, right.y, right.z);
    glUniform3f(m_particleProgram.Uniform("uCameraUp"), up.x, up.y, up.z);
    glUniform1i(m_particleProgram.Uniform("uTexture"), 0);
}

void GlesRenderer::DrawContactShadows(const RenderFrame& frame) {
    m_scratch.clear();
    for (const ContactShadowDraw& c : frame.contactShadows) {
        // The quad's size is its whole side, so the radius is doubled: 0.4 gives a quad 0.8 wide.
        // The colour is black, with the strength as its alpha.
        m_scratch.insert(m_scratch.end(), {c.position.x, c.position.y, c.position.z,
                                           c.radius * 2.0f, 0.0f, 0.0f, 0.0f, c.strength});
    }
    if (m_scratch.empty()) {
        return;
    }
    // The particles' quads laid flat: their sides along x and z, the soft dot darkening what
    // is under it by its alpha. Lit surfaces only, over the sun's shadows.
    UseQuadProgram(Vector3::Right(), Vector3::Forward());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_softDot);
    // Laid flat, the quads need not wind as the meshes do, so culling must not decide whether they
    // show.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(ShadowDepthOffset, ShadowDepthOffset);
    glEnable(GL_STENCIL_TEST);
    // The mask compares the top bit alone: a pixel with one sun shadow (1) passes, an unlit one
    // (0x80) does not. Nothing is written, so overlapping dots darken each other's pixels further.
    glStencilFunc(GL_EQUAL, 0, UnlitStencil);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    // Adds no colour and scales what is there by one minus the alpha: an alpha of 0.3 leaves 0.7
    // of the pixel.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_particleVao);
    const auto stride = static_cast<GLsizei>(ParticleFloats * sizeof(float));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4,
                          static_cast<GLsizei>(frame.contactShadows.size()));
    ++m_current.drawCalls;
    // Puts the state back as DrawMeshes had it, culling included, since the transparent meshes are
    // drawn next.
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Adds up the variant bits in the way Init laid out the table; a faceted mesh with a texture takes
// the entry with both.
const GlesRenderer::Program& GlesRenderer::MeshProgram(const Material& material, bool flat) const {
    return m_meshPrograms[(material.texture.Valid() ? TexturedVariant : 0) |
                          (flat ? FlatVariant : 0)];
}

// Draws opaque meshes, sky, shadows and transparent meshes, in that order. Before it runs, the
// target must be bound and cleared, m_viewProj set and the batches of this same frame uploaded by
// UploadWorld.
void GlesRenderer::DrawMeshes(const RenderFrame& frame, const RenderAssets& assets) {
    const DirectionalLight& light = frame.light;
    const Vector3 dir = light.direction.Normalized();
    const float k = light.intensity;
    // The light is kept in members because DrawBatches sets it per batch, where unlit materials
    // replace it, and DrawShadows works out its shade from it.
    m_sunColor = {light.color.r * k, light.color.g * k, light.color.b * k};
    m_ambient = light.ambient;
    m_groundAmbient = light.groundAmbient;
    m_rim = light.rim;
    // One direction for the whole picture, straight back along the camera's view, rather than one
    // per point.
    const Vector3 toViewer = -frame.camera.Forward();
    // The frame's values go to every variant a batch may pick.
    for (const Program& program : m_meshPrograms) {
        glUseProgram(program.id);
        glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.Data());
        glUniform3f(program.Uniform("uToViewer"), toViewer.x, toViewer.y, toViewer.z);
        glUniform3f(program.Uniform("uLightDir"), dir.x, dir.y, dir.z);
        glUniform1i(program.Uniform("uTexture"), 0);
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (light.shadows) {
        // The stencil marks where an unlit surface shows: shadows keep off it.
        glEnable(GL_STENCIL_TEST);
        // Writes the stencil only where the depth test passes, so the mark belongs to the surface
        // nearest the camera.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    std::size_t cursor = 0;
    DrawBatches(m_batches.opaque, cursor, false, assets);
    glDisable(GL_STENCIL_TEST);
    // The sky comes after the opaque meshes, so it fills only the pixels they left open, and
    // before the transparent ones, which have to blend over it.
    DrawSky(frame, assets);
    if (light.shadows) {
        DrawShadows(frame, assets);
        DrawContactShadows(frame);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are hidden by opaque ones but do not hide each other, as they write no
    // depth. The cursor carries on from the opaque pass, because UploadWorld put their instances
    // right behind.
    glDepthMask(GL_FALSE);
    DrawBatches(m_batches.transparent, cursor, false, assets);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

// Collects the particles of all systems in one upload, then draws them run by run. They come after
// the ropes and write no depth, so solid things cover them but they cover nothing for later draws.
void GlesRenderer::DrawParticles(const RenderFrame& frame, const RenderAssets& assets) {
    m_scratch.clear();
    for (const ParticleBatch& batch : frame.particles) {
        for (const ParticleQuad& p : batch.particles) {
            m_scratch.insert(m_scratch.end(), {p.position.x, p.position.y, p.position.z, p.size});
            PushColor(m_scratch, p.color);
        }
    }
    if (m_scratch.empty()) {
        return;
    }
    // The camera's own right and up turn the quads to face it.
    UseQuadProgram(frame.camera.rotation * Vector3::Right(), frame.camera.rotation * Vector3::Up());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(m_particleVao);
    const auto stride = static_cast<GLsizei>(ParticleFloats * sizeof(float));
    std::size_t first = 0;
    const std::vector<ParticleBatch>& batches = frame.particles;
    for (std::size_t i = 0; i < batches.size();) {
        // Neighbouring systems with the same sprite and blending draw as one run (every water
        // jet, every dust puff).
        const ParticleBatch& batch = batches[i];
        std::size_t count = 0;
        // Moves i past the whole run, including systems without particles. That is why the
        // continue below cannot loop on the same batch.
        for (; i < batches.size() && batches[i].sprite == batch.sprite &&
               batches[i].additive == batch.additive;
             ++i) {
            count += batches[i].particles.size();
        }
        if (count == 0) {
            continue;
        }
        // Additive particles add their light to what is behind; the others cover it by their
        // alpha.
        glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      batch.sprite.Valid() ? Texture(batch.sprite, assets) : m_softDot);
        // A run starts behind all particles drawn before it: with 10 drawn, at 10 * 8 floats * 4
        // bytes = 320. The colour follows 16 bytes later.
        const std::size_t base = first * ParticleFloats * sizeof(float);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        ++m_current.drawCalls;
        m_current.particles += static_cast<int>(count);
        first += count;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds each rope as a flat ribbon on the CPU, every frame, because its sides depend on where the
// camera is. A rope with fewer than two points has no direction and is left out.
void GlesRenderer::DrawRopes(const RenderFrame& frame) {
    m_scratch.clear();
    const Vector3 eye = frame.camera.position;
    for (const RopeDraw& rope : frame.ropes) {
        if (rope.points.size() < 2) {
            continue;
        }
        ++m_current.ropes;
        // Ribbon facing the camera; the far edge a little darker so it reads as a tube.
        const Color near = rope.color;
        const Color far{rope.color.r * 0.7f, rope.color.g * 0.7f, rope.color.b * 0.7f,
                        rope.color.a};
        // The direction at a point runs from its previous to its next neighbour, and at the ends
        // from the point itself. Crossed with the way to the eye it gives the sideways step of
        // half the width. Neighbouring segments get the same step at their shared point, so the
        // ribbon has no gaps.
        const auto side = [&](std::size_t i) {
            const std::size_t a = i == 0 ? 0 : i - 1;
            const std::size_t b = std::min(i + 1, rope.points.size() - 1);
            const Vector3 tangent = rope.points[b] - rope.points[a];
            const Vector3 toEye = eye - rope.points[i];
            return Vector3::Cross(tangent, toEye).Normalized() * (rope.width * 0.5f);
        };
        const auto vertex = [&](Vector3 p, Color c) {
            m_scratch.insert(m_scratch.end(), {p.x, p.y, p.z});
            PushColor(m_scratch, c);
        };
        // Two triangles for each segment: a rope of 5 points has 4 segments, so 24 vertices or 168
        // floats. DrawMeshes left culling off, so it does not matter which way they wind.
        for (std::size_t i = 0; i + 1 < rope.points.size(); ++i) {
            const Vector3 p0 = rope.points[i], p1 = rope.points[i + 1];
            const Vector3 s0 = side(i), s1 = side(i + 1);
            vertex(p0 - s0, near);
            vertex(p0 + s0, far);
            vertex(p1 + s1, far);
            vertex(p1 + s1, far);
            vertex(p1 - s1, near);
            vertex(p0 - s0, near);
        }
    }
    if (m_scratch.empty()) {
        return;
    }
    glBindVertexArray(m_ropeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ropeVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_scratch.size() * sizeof(float)),
                 m_scratch.data(), GL_STREAM_DRAW);
    glUseProgram(m_ropeProgram.id);
    glUniformMatrix4fv(m_ropeProgram.Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.Data());
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_scratch.size() / RopeFloats));
    ++m_current.drawCalls;
}

// Turns the indices appended since indicesBefore into a run, one draw call later on. The texture
// and uv must be final by then, so OverlayTexture or TextTexture is called for the first argument.
void GlesRenderer::AddToRun(unsigned texture, const OverlayClip& clip, std::size_t indicesBefore) {
    const auto added = static_cast<std::uint32_t>(m_overlay.indices.size() - indicesBefore);
    if (added == 0) {
        return;
    }
    // A vertex as made by default. One whose uv1.x is not zero or whose uv3 differs from the
    // default needs the EFFECTS program, and a single such vertex decides it for the whole piece.
    const OverlayVertex plain;
    const bool effects =
        std::any_of(m_overlay.indices.begin() + static_cast<std::ptrdiff_t>(indicesBefore),
                    m_overlay.indices.end(), [&](std::uint32_t i) {
                        const OverlayVertex& v = m_overlay.vertices[i];
                        return v.uv1.x != 0.0f || !(v.uv3 == plain.uv3);
                    });
    // Joins the last run only, never an earlier one, since the overlay is painted in list order.
    // Pieces with textures A, A, B, A become three runs.
    if (!m_runs.empty() && m_runs.back().texture == texture && m_runs.back().clip == clip &&
        m_runs.back().effects == effects) {
        m_runs.back().indexCount += added;
        return;
    }
    m_runs.push_back({texture, clip, static_cast<std::uint32_t>(indicesBefore), added, effects});
}

// Writes a picture with its frame into the atlas. The slot gives the place of the picture without
// the frame, so the write starts one frame before it and is two frames larger. The frame keeps
// linear filtering at the edge from reaching into a neighbour.
void GlesRenderer::UploadToAtlas(const OverlayAtlas::Slot& slot, const Image& picture) {
    const std::vector<Color32> framed = RowsBottomUp(picture, OverlayAtlas::Frame);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - OverlayAtlas::Frame, slot.y - OverlayAtlas::Frame,
                    slot.width + 2 * OverlayAtlas::Frame, slot.height + 2 * OverlayAtlas::Frame,
                    GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
}

// Finds the sprite's place in the atlas and brings its pixels up to date. Null means it has to be
// drawn from its own texture: it is unknown, a render target, did not fit or has changed size. The
// pointer goes into m_atlasEntries and lasts until that table grows.
const OverlayAtlas::Slot* GlesRenderer::AtlasSlot(SpriteId id, const RenderAssets& assets) {
    const SpriteAsset* sprite = assets.FindSprite(id);
    if (sprite == nullptr || sprite->renderTarget || !m_atlas) {
        return nullptr;
    }
    if (m_atlasEntries.size() < id.value) {
        m_atlasEntries.resize(id.value);
    }
    AtlasEntry& entry = m_atlasEntries[id.value - 1];
    // Room is asked for once per sprite. A refusal is remembered too, so a full atlas is not
    // searched again for it every frame.
    if (!entry.asked) {
        entry.asked = true;
        entry.slot = m_atlas->Place(sprite->image.width, sprite->image.height);
    }
    // A slot cannot grow or shrink, so a picture with a new size no longer uses it.
    if (!entry.slot || entry.slot->width != sprite->image.width ||
        entry.slot->height != sprite->image.height) {
        return nullptr;
    }
    if (entry.version != sprite->version) {
        UploadToAtlas(*entry.slot, sprite->image);
        entry.version = sprite->version;
    }
    return &*entry.slot;
}

// Changes the uv of every vertex from firstVertex to the end from the picture's own to the
// atlas's. It must run once for each piece, before the next one is appended, as a second pass
// would map them again.
void GlesRenderer::MoveIntoAtlas(std::size_t firstVertex, const OverlayAtlas::Slot& slot) {
    for (std::size_t i = firstVertex; i < m_overlay.vertices.size(); ++i) {
        m_overlay.vertices[i].uv = m_atlas->Map(slot, m_overlay.vertices[i].uv);
    }
}

unsigned GlesRenderer::TextTexture(std::size_t firstVertex) {
    MoveIntoAtlas(firstVertex, *m_fontSlot);
    return m_atlasTexture;
}

// Chooses the texture for the vertices just appended and rewrites their uv to suit it. The order
// of the choices matters: the shared atlas first, so neighbouring pieces can join one run, then a
// texture of its own with the uv left alone.
unsigned GlesRenderer::OverlayTexture(SpriteId sprite, const RenderAssets& assets,
                                      std::size_t firstVertex) {
    // Plain colour takes the white spot in the font's picture: all its vertices get that one uv,
    // so panels and the words on them share a texture and a run.
    if (!sprite.Valid() && m_font != nullptr && m_font->WhiteUv()) {
        const Vector2 white = m_atlas->Map(*m_fontSlot, *m_font->WhiteUv());
        for (std::size_t i = firstVertex; i < m_overlay.vertices.size(); ++i) {
            m_overlay.vertices[i].uv = white;
        }
        return m_atlasTexture;
    }
    if (const OverlayAtlas::Slot* slot = sprite.Valid() ? AtlasSlot(sprite, assets) : nullptr) {
        MoveIntoAtlas(firstVertex, *slot);
        return m_atlasTexture;
    }
    return Texture(sprite, assets);
}

void GlesRenderer::AppendWorldTexts(const RenderFrame& frame, const RenderAssets& assets) {
    // World texts first (under the interface): all icons, then all the words, so floating
    // numbers join one or two runs however many there are.
    std::vector<std::pair<Vector3, float>> placed; // screen point, text width
    for (const WorldText& t : frame.worldTexts) {
        const Vector3 sp = frame.camera.WorldToScreen(t.position, m_screen);
        const float width = m_font != nullptr ? m_font->MeasureWidth(t.text, t.size) : 0.0f;
        placed.emplace_back(sp, width);
        // A depth of zero or less puts the point at or behind the camera, where its screen
        // position means nothing.
        if (sp.z <= 0.0f || !t.icon.Valid()) {
            continue;
        }
        const std::size_t before = m_overlay.indices.size();
        const std::size_t firstVertex = m_overlay.vertices.size();
        // Centres icon and words together. With size 20 and words 50 wide the icon runs from 36 to
        // 16 left of the point, and the words, moved right by 11 below, from 14 left to 36 right:
        // 72 in all with a gap of 2.
        const float iconX = sp.x - (width + t.size * 1.1f) * 0.5f;
        AppendRect(m_overlay, {iconX, sp.y - t.size * 0.25f, t.size, t.size},
                   {t.iconUv.x, t.iconUv.y}, {t.iconUv.z, t.iconUv.w}, Color::White().ToColor32());
        AddToRun(OverlayTexture(t.icon, assets, firstVertex), {}, before);
    }
    if (m_font != nullptr) {
        for (std::size_t i = 0; i < frame.worldTexts.size(); ++i) {
            const WorldText& t = frame.worldTexts[i];
            const auto [sp, width] = placed[i];
            if (sp.z <= 0.0f) {
                continue;
            }
            const float shift = t.icon.Valid() ? t.size * 0.55f : 0.0f;
            const std::size_t before = m_overlay.indices.size();
            const std::size_t firstVertex = m_overlay.vertices.size();
            OverlayText words{{sp.x + shift, sp.y}, t.size, t.color, t.text, TextAlignment::Center};
            // A dark rim under the words keeps them readable over grass, sand or water.
            words.outlineWidth = std::max(1.0f, t.size * 0.07f);
            words.outlineColor = {0.08f, 0.1f, 0.16f, t.color.a};
            m_font->AppendText(words, m_overlay);
            AddToRun(TextTexture(firstVertex), {}, before);
            ++m_current.worldTexts;
        }
    }
}

// Gathers the whole overlay into one vertex and one index list, noting a run wherever texture,
// clip or program changes, then uploads once and draws the runs in order. Later elements cover
// earlier ones.
void GlesRenderer::DrawOverlay(const RenderFrame& frame, const RenderAssets& assets) {
    m_overlay.Clear();
    m_runs.clear();
    if (!frame.worldCovered) {
        AppendWorldTexts(frame, assets);
    }
    for (const OverlayElement& e : frame.overlay) {
        const std::size_t before = m_overlay.indices.size();
        const std::size_t firstVertex = m_overlay.vertices.size();
        if (const auto* q = std::get_if<OverlayQuad>(&e)) {
            AppendOverlayQuad(*q, assets.FindSprite(q->sprite), m_overlay);
            AddToRun(OverlayTexture(q->sprite, assets, firstVertex), q->clip, before);
            ++m_current.overlayQuads;
        } else if (const auto* v = std::get_if<OverlayVertices>(&e)) {
            const auto base = static_cast<std::uint32_t>(m_overlay.vertices.size());
            const auto count = static_cast<std::uint32_t>(v->vertices.size());
            m_overlay.vertices.insert(m_overlay.vertices.end(), v->vertices.begin(),
                                      v->vertices.end());
            // Indices past the element's own vertices are dropped with their triangle.
            for (std::size_t i = 0; i + 2 < v->indices.size(); i += 3) {
                const std::uint32_t a = v->indices[i], b = v->indices[i + 1], c = v->indices[i + 2];
                if (a < count && b < count && c < count) {
                    m_overlay.indices.insert(m_overlay.indices.end(),
                                             {base + a, base + b, base + c});
                }
            }
            AddToRun(OverlayTexture(v->sprite, assets, firstVertex), v->clip, before);
            ++m_current.overlayQuads;
        } else if (m_font != nullptr) {
            const auto& text = std::get<OverlayText>(e);
            m_font->AppendText(text, m_overlay);
            AddToRun(TextTexture(firstVertex), text.clip, before);
            ++m_current.overlayTexts;
        }
    }
    m_current.overlayRuns = static_cast<int>(m_runs.size());
    if (m_runs.empty()) {
        return;
    }
    glBindVertexArray(m_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_overlay.vertices.size() * sizeof(OverlayVertex)),
                 m_overlay.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_overlay.indices.size() * sizeof(std::uint32_t)),
                 m_overlay.indices.data(), GL_STREAM_DRAW);
    // Uniforms belong to a program, so both variants get them before the runs start switching
    // between the two.
    for (const Program& program : m_overlayPrograms) {
        glUseProgram(program.id);
        glUniform2f(program.Uniform("uScreen"), m_screen.x, m_screen.y);
        glUniform1i(program.Uniform("uTexture"), 0);
    }
    const Program* bound = nullptr;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayRun& run : m_runs) {
        if (run.clip.enabled) {
            const ScreenRect& r = run.clip.rect;
            // Rounds outwards to whole pixels, so a partly covered one stays: x 10.4 with width
            // 5.2 gives 10 to 16, a width of 6. GL rejects negative sizes, hence the limit at 0,
            // which hides the run.
            const auto x0 = static_cast<GLint>(std::floor(r.x));
            const auto y0 = static_cast<GLint>(std::floor(r.y));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, static_cast<GLint>(std::ceil(r.x + r.width)) - x0),
                      std::max(0, static_cast<GLint>(std::ceil(r.y + r.height)) - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Program& program = m_overlayPrograms[run.effects ? EffectsVariant : 0];
        if (bound != &program) {
            bound = &program;
            glUseProgram(program.id);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        // The indices already count over the whole vertex list, so a run needs only its first
        // index, as a byte offset.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       Offset(run.firstIndex * sizeof(std::uint32_t)));
        ++m_current.drawCalls;
    }
    // The scissor also limits glClear, so left on it would keep the next frame from clearing the
    // whole window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Null means there is no program for that name. Submit then does not count the effect as a reason
// to draw off screen, and DrawPostEffects leaves it out.
const GlesRenderer::Program* GlesRenderer::PostProgram(const std::string& shader) const {
    for (const NamedProgram& p : m_postPrograms) {
        if (shader == p.shader) {
            return &p.program;
        }
    }
    return nullptr;
}

// Sets the names and the size back to zero, so the next EnsurePostTargets builds anew and a second
// call here deletes nothing.
void GlesRenderer::DeletePostTargets() {
    const GLuint fbos[] = {m_sceneFbo, m_passFbos[0], m_passFbos[1]};
    glDeleteFramebuffers(3, fbos);
    const GLuint textures[] = {m_sceneColor, m_sceneDepth, m_passColors[0], m_passColors[1]};
    glDeleteTextures(4, textures);
    m_sceneFbo = m_sceneColor = m_sceneDepth = 0;
    m_passFbos = {};
    m_passColors = {};
    m_postSize = {};
}

namespace {

// Storage without content, for drawing into. The nearest filter is needed for the depth format,
// which cannot be sampled with linear filtering in OpenGL ES 3.0. The texture stays bound, and
// EnsureTarget uses that to change the filter afterwards.
GLuint MakeTargetTexture(GLint format, GLsizei w, GLsizei h, GLenum layout, GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Leaves the new framebuffer bound: the callers check its status, and EnsureTarget attaches its
// depth, without binding it again. A depthStencil of 0 attaches none.
GLuint MakeFramebuffer(GLuint color, GLuint depthStencil) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depthStencil != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               depthStencil, 0);
    }
    return fbo;
}

} // namespace

// Makes the off-screen scene and the two pass pictures in the window's size, and keeps them while
// that size stays. On false Submit draws the world straight to the window, without effects.
bool GlesRenderer::EnsurePostTargets() {
    if (m_sceneFbo != 0 && m_postSize == m_screen) {
        return true;
    }
    DeletePostTargets();
    const auto w = static_cast<GLsizei>(m_screen.x), h = static_cast<GLsizei>(m_screen.y);
    if (w <= 0 || h <= 0) {
        return false;
    }
    m_sceneColor = MakeTargetTexture(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
    // Depth is a texture here, not a renderbuffer, because the passes read it through uDepth.
    m_sceneDepth =
        MakeTargetTexture(GL_DEPTH24_STENCIL8, w, h, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    m_sceneFbo = MakeFramebuffer(m_sceneColor, m_sceneDepth);
    // Checked at once, while the framebuffer just made is still the bound one; the loop does the
    // same for each pass.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (std::size_t i = 0; i < m_passFbos.size(); ++i) {
        m_passColors[i] = MakeTargetTexture(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
        m_passFbos[i] = MakeFramebuffer(m_passColors[i], 0);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        Log::Warning("No off-screen picture on this driver: post effects are not drawn");
        DeletePostTargets();
        return false;
    }
    m_postSize = m_screen;
    return true;
}

// Runs the known effects one after another over the scene picture, the last one into the window.
// Submit calls it only when at least one effect has a program, so the picture does reach the
// window.
void GlesRenderer::DrawPostEffects(const RenderFrame& frame) {
    std::vector<std::pair<const Program*, const MaterialPropertyBlock*>> passes;
    for (const PostEffect& effect : frame.postEffects) {
        if (const Program* program = PostProgram(effect.shader)) {
            passes.emplace_back(program, &effect.values);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_postVao);
    GLuint source = m_sceneColor;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const bool last = i + 1 == passes.size();
        // The two pass pictures take turns, so a pass does not read the one it writes: with three
        // effects the scene goes to 0, 0 to 1 and 1 to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, last ? 0 : m_passFbos[i % 2]);
        const Program& program = *passes[i].first;
        const MaterialPropertyBlock& values = *passes[i].second;
        glUseProgram(program.id);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_sceneDepth);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(program.Uniform("uColor"), 0);
        glUniform1i(program.Uniform("uDepth"), 1);
        // Only values the effect carries are set. Uniforms stay with their program, so one that is
        // left out keeps what an earlier pass gave it, or zero at first.
        for (const char* name : {"_Width", "_DepthThreshold", "_ThresholdScale", "_Threshold",
                                 "_Treshold", "_Debug"}) {
            if (const std::optional<float> v = values.GetFloat(name)) {
                glUniform1f(program.Uniform(name), *v);
            }
        }
        if (const std::optional<Color> c = values.GetColor("_Color")) {
            glUniform4f(program.Uniform("_Color"), c->r, c->g, c->b, c->a);
        }
        if (const std::optional<Vector4> v = values.GetVector("_ScreenRes")) {
            glUniform4f(program.Uniform("_ScreenRes"), v->x, v->y, v->z, v->w);
        }
        if (const std::optional<Matrix4> m = values.GetMatrix("_ClipToView")) {
            glUniformMatrix4fv(program.Uniform("_ClipToView"), 1, GL_FALSE, m->Data());
        }
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++m_current.drawCalls;
        source = m_passColors[i % 2];
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Fills the background with the sky's texture, if the frame has one. It leaves depth testing and
// writing on and culling on, as DrawMeshes needs for the passes that follow.
void GlesRenderer::DrawSky(const RenderFrame& frame, const RenderAssets& assets) {
    if (!frame.sky) {
        return;
    }
    const SkyDraw& sky = *frame.sky;
    const Vector2 offset = sky.offset + sky.preOffset;
    // On the far plane, where the cleared depth still is: behind everything drawn.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals that of the far plane, so the usual test for less would reject the
    // sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(m_skyProgram.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Texture(sky.texture, assets));
    glUniform1i(m_skyProgram.Uniform("uTexture"), 0);
    glUniform2f(m_skyProgram.Uniform("uTiling"), sky.tiling.x, sky.tiling.y);
    glUniform2f(m_skyProgram.Uniform("uOffset"), offset.x, offset.y);
    // The same empty vertex array as for the post effects: the vertex shader makes the triangle
    // from the index.
    glBindVertexArray(m_postVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_current.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Frees the GL objects but cannot change the entry, so a caller that keeps it has to reset it, as
// EnsureTarget does.
void GlesRenderer::DeleteTarget(const GpuTarget& target) {
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteRenderbuffers(1, &target.depth);
    glDeleteTextures(1, &target.color);
}

// Gives the framebuffer behind a render target sprite, built again when the size changes. It is
// filed under the sprite's id, which is how Texture finds the picture. Null when the driver
// refuses it.
const GlesRenderer::GpuTarget* GlesRenderer::EnsureTarget(SpriteId id, int width, int height) {
    if (m_targets.size() < id.value) {
        m_targets.resize(id.value);
    }
    GpuTarget& t = m_targets[id.value - 1];
    if (t.fbo != 0 && t.width == width && t.height == height) {
        return &t;
    }
    DeleteTarget(t);
    t = {};
    t.color = MakeTargetTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
    // Replaces the nearest filter on the texture still bound, since this picture is drawn as a
    // sprite and may be scaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Nothing samples the depth of such a view, so a renderbuffer is enough.
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    t.fbo = MakeFramebuffer(t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        Log::Warning("No off-screen picture on this driver: camera views into textures are not "
                     "drawn");
        DeleteTarget(t);
        // Back to zero, so Texture shows the sprite as transparent instead of using a deleted
        // name.
        t = {};
        return nullptr;
    }
    t.width = width;
    t.height = height;
    return &t;
}

// Sorts the meshes into batches and writes all instances into one buffer, opaque first.
// DrawBatches counts through it in this same order. Each call replaces m_batches and the buffer,
// so a view must be drawn before the next one is uploaded.
void GlesRenderer::UploadWorld(const RenderFrame& frame, const RenderAssets& assets) {
    BuildMeshBatches(frame, assets, m_batches);
    m_instanceData.clear();
    for (const auto* list : {&m_batches.opaque, &m_batches.transparent}) {
        for (const MeshBatch& b : *list) {
            for (const MeshInstance& inst : b.instances) {
                PushMatrix(m_instanceData, inst.world);
                PushColor(m_instanceData, inst.properties.tint);
                m_instanceData.push_back(inst.properties.hueShift);
            }
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(float)),
                 m_instanceData.data(), GL_STREAM_DRAW);
}

// Draws each camera view into its sprite's texture with the frame's light but no shadows. It
// overwrites the batches, the instance buffer, m_viewProj and the viewport, so Submit runs it
// before setting up the main picture.
void GlesRenderer::DrawOffscreenViews(const RenderFrame& frame, const RenderAssets& assets) {
    for (const OffscreenView& view : frame.offscreenViews) {
        const GpuTarget* target = EnsureTarget(view.target, view.width, view.height);
        if (target == nullptr) {
            continue;
        }
        m_viewFrame.Clear();
        m_viewFrame.camera = view.camera;
        m_viewFrame.light = frame.light;
        m_viewFrame.light.shadows = false;
        m_viewFrame.meshes = view.meshes;
        UploadWorld(m_viewFrame, assets);
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glViewport(0, 0, view.width, view.height);
        const Color clear = view.camera.clearColor;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        // Clearing respects the depth mask, and the post effects of the frame before may have left
        // it off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_viewProj = view.camera.ViewProjection(
            {static_cast<float>(view.width), static_cast<float>(view.height)});
        DrawMeshes(m_viewFrame, assets);
        ++m_current.offscreenViews;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one whole frame into the back buffer, using the size BeginFrame stored; EndFrame then
// shows it.
void GlesRenderer::Submit(const RenderFrame& frame, const RenderAssets& assets) {
    DrawOffscreenViews(frame, assets);
    // Under a full-screen panel only the clear and the overlay show.
    const bool world = !frame.worldCovered;
    if (world) {
        UploadWorld(frame, assets);
    }

    // With effects the world is drawn off screen, then through them onto the screen.
    const bool post = world &&
                      std::any_of(frame.postEffects.begin(), frame.postEffects.end(),
                                  [this](const PostEffect& e) { return PostProgram(e.shader); }) &&
                      EnsurePostTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, post ? m_sceneFbo : 0);
    glViewport(0, 0, static_cast<GLsizei>(m_screen.x), static_cast<GLsizei>(m_screen.y));
    const Color clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_viewProj = frame.camera.ViewProjection(m_screen);

    if (world) {
        // Meshes lay down the depth first, then ropes add theirs, and particles come last because
        // they only test it.
        DrawMeshes(frame, assets);
        DrawRopes(frame);
        DrawParticles(frame, assets);
    }
    if (post) {
        DrawPostEffects(frame);
    }
    // Comes after the effects, so they do not touch the interface. By now the window's framebuffer
    // is bound, with or without them.
    DrawOverlay(frame, assets);
    glBindVertexArray(0);
}

} // namespace Tovel::Frontend
