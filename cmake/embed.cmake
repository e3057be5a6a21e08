# ondra_embedded: generated sources that carry the project archive, its
# manifest and the other blobs the program holds in its read-only data.
add_library(ondra_embedded INTERFACE)
