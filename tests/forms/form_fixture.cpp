/*
 * Builds the sample collection in a temporary folder and installs the recording modal host before
 * each test, then removes the host afterwards. The path helpers turn names into paths under the
 * folder's output directory. SetUp must run before any helper or WriteOutputFile is used.
 */
#include "tests/forms/form_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace formtest {

namespace {

const char* const kPages[] = {"a\\3f\\0123456789abcdef0123456789abcdef", "b\\10\\fedcba9876543210fedcba9876543210",
                              "c\\7e\\00112233445566778899aabbccddeeff"};

// Turns backslashes into slashes so each page path is written as nested folders.
std::string FileSystemName(std::string name) {
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

} // namespace

void CollectionFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    platform::SetModalHost(&modal);
    WriteOutputFile("lista_nome.txt", "Abacate\r\nBanana\r\nCaju\r\n");
    // The page list keeps the backslash form, the same form articlePath returns.
    WriteOutputFile("filemd5.txt", std::string(kPages[0]) + "\r\n" + kPages[1] + "\r\n" + kPages[2] + "\r\n");
    WriteOutputFile("lista_atuacao.txt", "Fruta\r\nFruta\r\nFruta\r\n");
    WriteOutputFile("principal.htm", "<html><body><p>P\xE1gina inicial</p></body></html>\r\n");
    for (const char* page : kPages) {
        WriteOutputFile("dados/" + FileSystemName(page), "<html><body><p>Artigo</p></body></html>\r\n");
        WriteOutputFile("dados/" + FileSystemName(page) + ".txt", "Artigo\r\n");
    }
}

void CollectionFixture::TearDown() {
    platform::SetModalHost(nullptr);
}

std::string CollectionFixture::root() const {
    // Encoded with QFile so a non-ASCII temporary path survives the trip through std::string. The
    // trailing slash lets callers append names directly.
    return QFile::encodeName(m_dir.path()).toStdString() + "/";
}

std::string CollectionFixture::articlePath(int i) const {
    return outputPath() + "dados/" + kPages[i];
}

void CollectionFixture::WriteOutputFile(const std::string& name, const std::string& bytes) {
    // Makes the parent folder first, so names with folders, such as the dados pages, can be
    // written.
    const QString path = QFile::decodeName(QByteArray::fromStdString(outputPath() + name));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

void CollectionFixture::RemoveOutputFile(const std::string& name) {
    ASSERT_TRUE(QFile::remove(QFile::decodeName(QByteArray::fromStdString(outputPath() + name))));
}

} // namespace formtest
