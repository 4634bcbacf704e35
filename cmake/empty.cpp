// An empty layer still forms a library.
namespace zv {
[[maybe_unused]] static int emptyLayer = 0;
}
