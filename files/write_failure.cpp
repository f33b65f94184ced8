/*
 * Turns a system error number into a WriteFailure with a Japanese reason, in fixed wording for the
 * errors a user meets and the system's own text for any other, and an English reason from the C
 * library.
 */
#include "files/write_failure.h"

#include <cerrno>
#include <cstring>

namespace suujimikke {

namespace {

// The reasons a user meets, said as the program's other messages are; any other
// as the system says it.
QString japaneseReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限を超えます。");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み出し専用の場所です。");
    case ENOENT:
        return QStringLiteral("そのフォルダがありません。");
    case ENOTDIR:
        return QStringLiteral("途中の名前がフォルダではありません。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOMEM:
        return QStringLiteral("メモリが足りません。");
    case EBADF:
        return QStringLiteral("出力先が閉じています。");
    case EMFILE:
        return QStringLiteral("このプログラムが開いているファイルが多すぎます。");
    case ENFILE:
        return QStringLiteral("システム全体で開いているファイルが多すぎます。");
    case EPIPE:
        return QStringLiteral("出力先が読み手なしに閉じられました。");
    // Any other number still gives a non-empty Japanese reason, so the WriteFailure always reports
    // failed().
    default:
        return QStringLiteral("システムのエラーです（%1）。")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace

WriteFailure writeFailure(int error)
{
    // strerrordesc_np, a glibc call, gives the English description whatever the locale, or null
    // for a number it does not know; 9999 would then read "error 9999".
    const char* english = strerrordesc_np(error);
    return { japaneseReason(error),
        english ? QString::fromLatin1(english) : QStringLiteral("error %1").arg(error) };
}

} // namespace suujimikke
