/*
 * Builds a ZIP with libzip inside a growable memory buffer and returns its bytes as a string.
 * Folder entries are added ahead of the first file that needs them, then the file itself, with the
 * fixed time set on both. libzip writes the archive into the buffer during zip_close, so the bytes
 * can be read back only after that call. The buffer is reference counted: one reference belongs to
 * the open archive, the other to the SourcePtr.
 */
#include "generator/projectarchive.h"

#include <zip.h>

#include <memory>
#include <set>
#include <fmt/format.h>

namespace zr::generator {

namespace {

// 2024-01-01 00:00:00 UTC: a fixed entry time instead of the clock.
constexpr time_t kEntryTime = 1704067200;

struct SourceRelease {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceRelease>;

// Copies the message, because the returned text belongs to the error object and must not be used
// after zip_error_fini.
std::string errorText(zip_error_t* error)
{
    return zip_error_strerror(error);
}

// The folders above a path, outermost first: "a/b/c.txt" gives "a/" and "a/b/".
std::vector<std::string> foldersOf(const std::string& path)
{
    std::vector<std::string> folders;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        folders.push_back(path.substr(0, slash + 1));
    return folders;
}

Result<std::string> readAll(zip_source_t* source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is usable only if its valid bit is set, so a successful call alone is not enough.
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return Error("archive: cannot size the packed data");
    if (zip_source_open(source) != 0)
        return Error("archive: cannot reopen the packed data");
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        return Error("archive: cannot read the packed data");
    return bytes;
}

} // namespace

Result<std::string> zipFiles(const std::vector<ProjectFile>& files)
{
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return Error("archive: " + errorText(&error));
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        const std::string text = errorText(&error);
        zip_error_fini(&error);
        return Error("archive: " + text);
    }
    // The archive now shares the buffer; keep it alive past zip_close to read the bytes.
    zip_source_keep(buffer.get());

    // The message is read before zip_discard, which frees the archive that holds it. Discarding
    // also drops the archive's reference to the buffer.
    const auto fail = [&](const std::string& what) -> Result<std::string> {
        const std::string text = fmt::format("archive: {}: {}", what, zip_strerror(archive));
        zip_discard(archive);
        return Error(text);
    };

    // Folders already added. User/main.c adds User/, and User/startup.c then finds it here and
    // skips it; libzip refuses a second entry of the same name.
    std::set<std::string> folders;
    for (const ProjectFile& file : files) {
        for (const std::string& folder : foldersOf(file.path)) {
            if (!folders.insert(folder).second)
                continue;
            const zip_int64_t index = zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0)
                return fail(folder);
        }
        // The last argument 0 tells libzip not to free the data, which it does not copy either.
        // The contents in files must stay unchanged until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, file.content.data(), file.content.size(), 0);
        if (!source)
            return fail(file.path);
        const zip_int64_t index = zip_file_add(archive, file.path.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // still ours to free. Once added, it must not be freed here.
            zip_source_free(source);
            return fail(file.path);
        }
        if (zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0)
            return fail(file.path);
    }
    // A failed zip_close leaves the archive open, so fail may still read its error and discard it.
    if (zip_close(archive) != 0)
        return fail("closing");
    zip_error_fini(&error);
    return readAll(buffer.get());
}

Result<std::string> projectArchiveOf(const RadioSettings& settings, ProjectFormat format)
{
    return zipFiles(projectFilesOf(settings, format));
}

} // namespace zr::generator
