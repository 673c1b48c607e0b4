// zr540 --service with a team server: the token of --token-file goes with every request, a
// service that requires one names what is missing, and an https:// service is reached over
// TLS with its certificate checked (where the build has TLS; else https is refused by name).
#include "tests/cli/support/programs.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#endif

namespace zr::cli::test {
namespace {

// Written to each token file with a line end after it, but expected in the request header without
// one.
constexpr const char* kToken = "team-token-0123456789abcdef";

// A file only its owner may read, as the service takes it.
std::string privateFile(const ScratchFolder& folder, const std::string& name, const std::string& text)
{
    // The file has to exist before its mode can be narrowed, so the write comes first. 0600 leaves
    // reading and writing to the owner and nothing to group or others; on Windows the mode is left
    // as it is.
    writeFile(folder / name, text);
#ifndef _WIN32
    ::chmod((folder / name).c_str(), 0600);
#endif
    return (folder / name).string();
}

// One service, started with a token of its own, answers the rows that reach it. Only the client's
// arguments differ from row to row, so a change in exit code or message comes from them.
TEST(ServiceToken, TheTokenGoesWithEveryRequestAndItsLackIsNamed)
{
    ScratchFolder folder;
    const std::string serviceToken = privateFile(folder, "service-token", std::string(kToken) + "\n");
    ServiceProcess service({"--token-file", serviceToken});
    // An empty URL means the service did not start. Stopping here keeps the rows from failing one
    // after another for that single reason.
    ASSERT_FALSE(service.baseUrl().empty());
    ASSERT_EQ(runZr540({"new", "--preset", "1", "-o", "radio.zr540"}, folder.path()).code, 0);
    const std::string right = privateFile(folder, "right", std::string(kToken) + "\n");
    const std::string wrong = privateFile(folder, "wrong", "not-the-token\n");
    // The header made without a service is the yardstick: the service has to return the same text,
    // byte for byte.
    const std::string local = runZr540({"header", "radio.zr540"}, folder.path()).out;
    // Makes sure the yardstick is a real header, as two empty outputs would compare equal too.
    ASSERT_TRUE(local.starts_with("/*"));

    const struct {
        const char* name;
        std::vector<std::string> args;
        // 3 is expected where the service turns the request down, 2 where the client already
        // objects to its own --token-file option.
        int code;
        std::string err; // a part of stderr; empty: none at all
    } rows[] = {
        {"no token", {"header", "radio.zr540", "--service", service.baseUrl()}, 3,
         "the service refused the request: it requires a token (--token-file FILE)"},
        {"a wrong token", {"header", "radio.zr540", "--service", service.baseUrl(), "--token-file", wrong}, 3,
         "the service refused the request: it does not take the token of --token-file"},
        {"the token", {"header", "radio.zr540", "--service", service.baseUrl(), "--token-file", right}, 0, ""},
        {"the token for a project",
         {"project", "radio.zr540", "--zip", "p.zip", "--service", service.baseUrl(), "--token-file", right}, 0, ""},
        {"a token file that is missing",
         {"header", "radio.zr540", "--service", service.baseUrl(), "--token-file", "missing"}, 2, "--token-file: "},
        {"an empty token file",
         {"header", "radio.zr540", "--service", service.baseUrl(), "--token-file", privateFile(folder, "empty", "\n")},
         2, ": holds no token"},
        {"a token file without a service", {"header", "radio.zr540", "--token-file", right}, 2, "--token-file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ProgramRun run = runZr540(row.args, folder.path());
        EXPECT_EQ(run.code, row.code) << run.err;
        // An empty text is found in every string, so searching for it would accept any message.
        // Rows without an expected message therefore compare stderr as a whole.
        if (row.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
        // The project row writes its result to p.zip, so only the header rows have an output to
        // compare with the local one.
        if (row.code == 0 && row.args[0] == "header")
            EXPECT_EQ(run.out, local);
    }
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT

// A key and a self-signed certificate for 127.0.0.1, made for the test.
struct Certificate {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();

    // Fills in the certificate field by field and signs it at the end. Subject and issuer are the
    // same name and the key signs itself, so the certificate can serve as its own authority in
    // ca.pem.
    Certificate()
    {
        // The field counts from zero: 2 stands for X.509 version 3, the version that allows
        // extensions such as the one added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago until an hour from now, so the test runs well inside the period.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This is the certificate's own name object, not a copy: the entry added to it lands in
        // the certificate, and it must not be freed here.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        // The client connects to a number and not to a host name, so the address is given as an IP
        // entry.
        X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert, names, -1);
        // The certificate took a copy of the extension, so this one is still ours to free.
        X509_EXTENSION_free(names);
        // The signature covers all the fields above, so nothing may be changed after it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~Certificate()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // A copy would hold the same two pointers and free them a second time.
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    std::string pem() const
    {
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, cert);
        char* bytes = nullptr;
        const long length = BIO_get_mem_data(out, &bytes);
        // The bytes belong to the BIO and have no terminator, so they are copied by length before
        // it is freed.
        std::string text(bytes, static_cast<std::size_t>(length));
        BIO_free(out);
        return text;
    }
};

TEST(ServiceToken, AnHttpsServiceIsReachedWithItsCertificateChecked)
{
    ScratchFolder folder;
    ASSERT_EQ(runZr540({"new", "--preset", "1", "-o", "radio.zr540"}, folder.path()).code, 0);
    const std::string tokenFile = privateFile(folder, "token", std::string(kToken) + "\n");
    // Declared before the server, so it outlives the server that was given its pointers.
    const Certificate certificate;
    writeFile(folder / "ca.pem", certificate.pem());

    // A stand-in for a team server behind TLS: it answers with what it was sent.
    httplib::SSLServer server(certificate.cert, certificate.key);
    // The handler runs on a thread of the server while the test waits for the client.
    std::mutex mutex;
    std::string authorization;
    server.Post("/team/zr540/queryHeaderFile", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        authorization = request.get_header_value("Authorization");
        response.set_content("/* over TLS */\n", "text/plain");
    });
    // Binding before the thread starts makes the port known in time for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/team/zr540/";

    // Not trusted: the certificate is nobody's the system knows.
    ::setenv("SSL_CERT_FILE", (folder / "nowhere.pem").c_str(), 1);
    // The program inherits the environment set above. nowhere.pem is never written, so there is no
    // authority to vouch for the certificate.
    const ProgramRun untrusted = runZr540({"header", "radio.zr540", "--service", url}, folder.path());
    EXPECT_EQ(untrusted.code, 3) << untrusted.err;
    EXPECT_NE(untrusted.err.find("no answer from the service (its TLS certificate is not one this system trusts"), std::string::npos)
        << untrusted.err;

    ::setenv("SSL_CERT_FILE", (folder / "ca.pem").c_str(), 1);
    const ProgramRun trusted =
        runZr540({"header", "radio.zr540", "--service", url, "--token-file", tokenFile}, folder.path());
    ::unsetenv("SSL_CERT_FILE");
    // Stopping makes listen_after_bind return, and only then can the thread be joined. This comes
    // before the checks, so the header is read when no handler can still write it.
    server.stop();
    serving.join();
    EXPECT_EQ(trusted.code, 0) << trusted.err;
    EXPECT_EQ(trusted.out, "/* over TLS */\n");
    EXPECT_EQ(authorization, std::string("Bearer ") + kToken);
}

#else

// Nothing is started on port 8443. Code 2, not the 3 of a service that gives no answer, shows that
// the URL itself is refused.
TEST(ServiceToken, AnHttpsServiceIsRefusedNamingTheMissingTls)
{
    ScratchFolder folder;
    ASSERT_EQ(runZr540({"new", "--preset", "1", "-o", "radio.zr540"}, folder.path()).code, 0);
    const ProgramRun run =
        runZr540({"header", "radio.zr540", "--service", "https://127.0.0.1:8443/zr540/"}, folder.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("this build of zr540 has no TLS (it was built without OpenSSL)"), std::string::npos)
        << run.err;
}

#endif

} // namespace
} // namespace zr::cli::test
