#pragma once
// The article lists: line i of every list describes article i, in the order of the names list.
//
// First edition (LoadCollection):    listNomes " " + name, listNomesBusca, listArquivos, listAtuacao.
// Second edition (ReadIndexListFiles + FillArticleLists): listNomes " " + date + " " + name,
// listNomesBusca, listArquivos, listAtuacao (types), listRegiao, listData.

#include "collection/folders.h"
#include "collection/line_list.h"

#include <string>

namespace collection {

struct ArticleLists {
    LineList listNomes;      // grid lines
    LineList listNomesBusca; // search keys of the names; its size is the article count
    LineList listArquivos;   // page paths relative to pathDados
    LineList listAtuacao;    // category (first edition) or type (second edition)
    LineList listRegiao;     // second edition only
    LineList listData;       // second edition only

    std::size_t ArticleCount() const { return listNomesBusca.size(); }
};

/// First edition: reads "lista_nome.txt", "filemd5.txt" and "lista_atuacao.txt" from pathOutput
/// (all three opened before any is read, each read with one read of the size taken just
/// before it, all closed again) and fills the four lists.
/// A file that cannot be opened throws FileOpenError with its full path; the lists stay empty.
void LoadCollection(const DataFolders& folders, ArticleLists& lists);

/// The five whole texts of the second edition's index list files.
struct IndexListTexts {
    std::string names;
    std::string dates;
    std::string paths;
    std::string types;
    std::string regions;
};

/// Second edition, first half: reads "lista_nome.txt", "lista_data.txt", "filemd5.txt",
/// "lista_atuacao.txt", "lista_regiao.txt" in that order, as LoadCollection does (all opened,
/// then each read with the size taken just before it); FileOpenError for the first that
/// cannot be opened.
IndexListTexts ReadIndexListFiles(const DataFolders& folders);

/// Second edition, second half: fills the six lists and makes the chronology lines. A date
/// text with more lines than the names text throws ListIndexError(article count) after every
/// list has been filled.
void FillArticleLists(const IndexListTexts& texts, ArticleLists& lists);
/// The same, taking over the texts' buffers instead of copying them.
void FillArticleLists(IndexListTexts&& texts, ArticleLists& lists);

} // namespace collection
