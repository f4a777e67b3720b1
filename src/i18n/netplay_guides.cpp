// The netplay guide texts and their lookup. Each text is plain text: a title
// underlined with "=", section headings underlined with "=" or "-" as long as
// the heading, "•" bullets, numbered steps and "→" between menu items.
#include "i18n/netplay_guides.h"

#include "i18n/translations.h"

namespace taviro {

namespace {

// Turns one of the literals below into a QString; both lookup tables pass every entry through it.
// The argument must be zero-terminated UTF-8, which holds as long as the source is saved and
// compiled as UTF-8, because plain char literals take the compiler's execution character set.
QString text(const char* utf8)
{
    // The arrow "→" is three bytes in UTF-8; a Latin-1 conversion would make three wrong
    // characters of it. The QString holds its own copy of the text.
    return QString::fromUtf8(utf8);
}

// The raw literal starts right after the opening parenthesis, so the title is the first line with
// no blank one above it. A closing parenthesis directly followed by a straight quotation mark
// would end the literal early, so the text must not bring the two together. It names the "Taviro
// Netplay Setup" button and says that the Network toggle is disabled; a change to either has to be
// carried in here, and the toggle's state into the other languages' network guides too.
const char NETWORK_EN[] = R"(NETWORK / NETPLAY GUIDE
=======================

IMPORTANT NOTICE
----------------
The Network / Netplay toggle in this configurator is disabled and marked Work In Progress. You can still play online: close the configurator, start the engine normally, connect the two PCs with one of the methods below, and then follow the separate "Taviro Netplay Setup" guide for the Host / Join steps inside the engine.

RECOMMENDED CONNECTION METHODS
==============================

1. ZeroTier (Recommended for most users)
----------------------------------------
Website: https://www.zerotier.com/

What it does:
ZeroTier creates a private virtual network over the internet. Both PCs join it and then behave as if they were on the same local network (LAN), so the engine can connect them directly.

How to use:
   1. Both players download and install ZeroTier.
   2. One player creates a network and shares its Network ID with the other player.
   3. The other player joins the network with that Network ID (the creator may have to authorise the new member).
   4. Both players note the ZeroTier IP address of each PC.
   5. Close this configurator and start Taviro.exe normally.
   6. Follow the "Taviro Netplay Setup" guide: the host starts Host mode, and the joining player enters the host's ZeroTier IP address.

Pros: free for personal use, stable, no manual port forwarding.
Cons: both players must install the client and join the same network.

2. Radmin VPN (Easiest on Windows)
----------------------------------
Website: https://www.radmin-vpn.com/

What it does:
Radmin VPN links Windows PCs into a simple virtual LAN, made with gaming in mind.

How to use:
   1. Both players download and install Radmin VPN.
   2. One player creates a network (Network → Create network) with a name and a password, and shares both with the other player.
   3. The other player joins it (Network → Join network) with that name and password.
   4. Both players note the Radmin IP address of each PC (shown beside the PC's name in Radmin VPN).
   5. Close this configurator and start Taviro.exe normally.
   6. Follow the "Taviro Netplay Setup" guide: the host starts Host mode, and the joining player enters the host's Radmin IP in Join.

Pros: simple to set up, made for gaming.
Cons: mainly for Windows; free public networks may limit how many members they hold.

3. Parsec (Streaming / one strong host PC)
------------------------------------------
Website: https://parsec.app/

What it does:
One player runs the game; Parsec streams its picture to the other player and sends that player's input back. This is remote play, not the engine's own peer-to-peer netplay.

How to use:
   1. Both players create a Parsec account and install the client.
   2. The host starts Taviro.exe and shares the PC in Parsec.
   3. The guest connects to the host's PC and plays remotely.
   4. When only streaming, only the host needs the characters and stages. For true engine netplay, use ZeroTier or Radmin VPN instead.

Pros: little perceived lag on a good connection, less setup for the guest.
Cons: uses more bandwidth, depends on the host PC, not true engine netplay.

GENERAL TIPS
============
• Prefer a wired Ethernet connection to Wi-Fi.
• Close heavy downloads, streams and uploads while playing.
• With ZeroTier or Radmin VPN, both players need matching characters, stages and ScreenPack.
• The default netplay port is usually 7500. Without a VPN, the host may have to allow it in Windows Firewall and forward it on the router.
• If the lag is severe, swap who hosts.
• Close this configurator before using the engine's Network menus.

REMEMBER
========
This configurator does not start netplay by itself. Close it, run the engine, connect with ZeroTier or Radmin VPN (or use Parsec for streaming), then use Network → Host / Join inside the engine. The "Taviro Netplay Setup" button has the step-by-step instructions.
)";

// Picks up where the network guide ends: the path between the PCs must stand before Host or Join
// can work, hence the order path, host, join, play. Line breaks in the literal are part of the
// text, so each paragraph stays on one source line however long it is.
const char NETPLAY_EN[] = R"(TAVIRO NETPLAY SETUP (IN-ENGINE)
================================
This guide is for starting Taviro.exe directly, not through this configurator. First connect both PCs with ZeroTier or Radmin VPN, or use port forwarding to the host's public IP address. Parsec is separate: a guest who only streams through Parsec does not use Host / Join.

BEFORE YOU START
----------------
• Use the same engine build on both PCs: the same stable release or the same nightly build.
• Match characters, stages and ScreenPack as closely as possible.
• Match the important gameplay options (rounds, time, life and so on).
• The default port is usually 7500. Without a VPN, the host allows it in Windows Firewall and, if needed, forwards it on the router.
• Close this configurator.

STEP 1 — ESTABLISH THE NETWORK PATH
-----------------------------------
A) ZeroTier or Radmin VPN (recommended): put both PCs on the same virtual network and note the host's virtual IP address.
B) Public IP and port forward (advanced): the host forwards port 7500 to its PC, and the joining player uses the host's public IP address.

STEP 2 — HOST
-------------
1. Start Taviro.exe on the host PC.
2. In the main menu, go to Network (the label depends on the ScreenPack).
3. Choose Host. If asked for an IP address, leave it empty: an empty address means you act as the host.
4. Wait until the game shows that it is waiting for a player.
5. Optional: change the port in the menu, or start the engine with -setport.

STEP 3 — JOIN
-------------
1. Use the same engine version on the joining PC.
2. Go to Network → Join → add or select a new address.
3. Enter a label, then the host's IP address (ZeroTier, Radmin or public).
4. Confirm → lobby → character select.

STEP 4 — PLAY
-------------
Play as in Team or Versus mode. If the game stays on the connecting screen, check that the host is waiting, then check the IP address, the firewall, the VPN and the port.

ROLLBACK (NIGHTLY)
------------------
Nightly builds may offer rollback netcode. Look in save/config.ini for the options of the Netplay section, such as RollbackNetcode, set it to 1, save the file and restart the engine.

COMMAND LINE HELPERS
--------------------
Host: Taviro.exe -ip
Join: Taviro.exe -ip 10.147.17.25   (the host's ZeroTier or Radmin IP)
Port: Taviro.exe -setport 7500

TROUBLESHOOTING
---------------
• Desync: characters, stages, ScreenPack or gameplay settings do not match.
• Cannot connect: wrong IP address, the host is not waiting, the firewall or VPN blocks the game, or the port is wrong.
• Try swapping who hosts.
• Allow Taviro.exe and the VPN through Windows Firewall.

ABOUT THIS CONFIGURATOR
-----------------------
The Network toggle on the Quick Versus page stays disabled until a future update. Play online by running the engine normally with the steps above.
)";

// The only shorter network guide with a notice section of its own and with tips beyond the port
// and matching content, such as the cable and swapping the host.
const char NETWORK_ES[] = R"(GUÍA DE RED / NETPLAY
=====================

AVISO IMPORTANTE
----------------
La opción «Red / Netplay» de este configurador está desactivada y marcada como Work In Progress. Para jugar en línea, cierra el configurador, inicia el motor normalmente, conecta los dos PC con uno de los métodos siguientes y sigue la guía «Netplay de Taviro» para los pasos Host / Join dentro del motor.

1. ZeroTier (recomendado para la mayoría): red virtual privada que pone ambos PC en la misma LAN. https://www.zerotier.com/
2. Radmin VPN (lo más fácil en Windows): LAN virtual sencilla entre PC con Windows. https://www.radmin-vpn.com/
3. Parsec (streaming / un PC anfitrión potente): un jugador ejecuta el juego y lo transmite; no es el netplay propio del motor. https://parsec.app/

Consejos: usad cable Ethernet, tened los mismos personajes, escenarios y ScreenPack, el puerto habitual es 7500 y, si hay mucho lag, cambiad quién hace de anfitrión.
El configurador no inicia el netplay por sí mismo: ciérralo y usa Network → Host / Join dentro del motor.
)";

// Bare -ip is the host form and -ip with an address the joining form. The menu names Network, Host
// and Join stay untranslated, as they do in the other languages' texts.
const char NETPLAY_ES[] = R"(CONFIGURACIÓN DE NETPLAY DE TAVIRO (EN EL MOTOR)
================================================
Inicia Taviro.exe directamente, después de conectar ambos PC con ZeroTier o Radmin VPN.

• Usad la misma versión del motor y el mismo contenido (personajes, escenarios, ScreenPack); el puerto habitual es 7500.
• Anfitrión: menú → Network → Host, deja la IP vacía y espera a que el juego indique que espera a un jugador.
• Unirse: Network → Join → la IP del anfitrión (ZeroTier, Radmin o pública).
• Línea de comandos: Taviro.exe -ip (anfitrión), Taviro.exe -ip 10.147.17.25 (unirse), Taviro.exe -setport 7500 (puerto).
• La opción de red del configurador sigue desactivada hasta una futura actualización.
)";

// Condensed to the notice, the three methods and one closing line. The three site addresses are
// repeated in every network guide, so a moved site means eight edits.
const char NETWORK_IT[] = R"(GUIDA RETE / NETPLAY
====================
Avviso: l'opzione «Rete / Netplay» del configuratore è disattivata (Work In Progress). Chiudi il configuratore e avvia il motore normalmente.

1. ZeroTier (consigliato per la maggior parte degli utenti): https://www.zerotier.com/
2. Radmin VPN (il più semplice su Windows): https://www.radmin-vpn.com/
3. Parsec (streaming / un PC host potente): https://parsec.app/

Porta 7500; stessi personaggi, stage e ScreenPack su entrambi i PC.
)";

// Hosting is covered by the menu path with its empty IP field; the command lines shown are for
// joining and for setting the port.
const char NETPLAY_IT[] = R"(CONFIGURAZIONE NETPLAY DI TAVIRO (NEL MOTORE)
=============================================
Avvia Taviro.exe direttamente, dopo aver collegato i PC con ZeroTier o Radmin VPN.

Host: menu → Network → Host (IP vuoto) e attendi un giocatore. Join: Network → Join → IP dell'host.
Porta 7500. Riga di comando: Taviro.exe -ip 10.147.17.25, Taviro.exe -setport 7500.
)";

// Stored under "pt-BR", apart from the European text under "pt", because the wording differs:
// "usuários" here, "utilizadores" there. The curly quotation marks cannot end the raw literal;
// only the straight one can.
const char NETWORK_PT_BR[] = R"(GUIA DE REDE / NETPLAY
======================
Aviso: a opção “Rede / Netplay” do configurador está desativada (Work In Progress). Feche o configurador e inicie o motor normalmente.

1. ZeroTier (recomendado para a maioria dos usuários): https://www.zerotier.com/
2. Radmin VPN (o mais fácil no Windows): https://www.radmin-vpn.com/
3. Parsec (streaming / um PC host potente): https://parsec.app/

Porta 7500; os mesmos personagens, cenários e ScreenPack nos dois PCs.
)";

const char NETPLAY_PT_BR[] = R"(CONFIGURAÇÃO DE NETPLAY DO TAVIRO (NO MOTOR)
============================================
Inicie o Taviro.exe diretamente, depois de conectar os PCs com ZeroTier ou Radmin VPN.

Host: menu → Network → Host (IP vazio) e aguarde um jogador. Entrar: Network → Join → IP do host.
Porta 7500. Linha de comando: Taviro.exe -ip 10.147.17.25, Taviro.exe -setport 7500.
)";

// A complete text of its own, not a set of differences from the Brazilian one. The lookup falls
// back to English alone, so without this entry "pt" would show the English guide, not the
// Brazilian.
const char NETWORK_PT[] = R"(GUIA DE REDE / NETPLAY
======================
Aviso: a opção «Rede / Netplay» do configurador está desativada (Work In Progress). Feche o configurador e inicie o motor normalmente.

1. ZeroTier (recomendado para a maioria dos utilizadores): https://www.zerotier.com/
2. Radmin VPN (o mais fácil no Windows): https://www.radmin-vpn.com/
3. Parsec (streaming / um PC anfitrião potente): https://parsec.app/

Porta 7500; as mesmas personagens, cenários e ScreenPack nos dois computadores.
)";

const char NETPLAY_PT[] = R"(CONFIGURAÇÃO DE NETPLAY DO TAVIRO (NO MOTOR)
============================================
Inicie o Taviro.exe diretamente, depois de ligar os computadores com ZeroTier ou Radmin VPN.

Anfitrião: Network → Host (IP vazio). Entrar: Network → Join → IP do anfitrião. Porta 7500.
)";

// The underline is counted in characters, not in display width: 17 characters in the title, 17
// signs below it, even where a font draws the Japanese characters wider than the signs.
const char NETWORK_JA[] = R"(ネットワーク / ネット対戦ガイド
=================
注意: コンフィギュレーターの「ネットワーク / ネット対戦」オプションは無効です (Work In Progress)。コンフィギュレーターを閉じて、エンジンを通常どおり起動してください。

1. ZeroTier (ほとんどのユーザーにおすすめ): https://www.zerotier.com/
2. Radmin VPN (Windows で最も簡単): https://www.radmin-vpn.com/
3. Parsec (ストリーミング / 高性能なホスト PC 1 台): https://parsec.app/

ポート 7500。両方の PC でキャラクター、ステージ、スクリーンパックをそろえてください。
)";

const char NETPLAY_JA[] = R"(TAVIRO ネット対戦設定 (エンジン内)
======================
Taviro.exe を直接起動します。先に ZeroTier または Radmin VPN で PC 同士を接続してください。

ホスト: Network → Host (IP は空欄)。参加: Network → Join → ホストの IP。ポート 7500。
)";

// Counted in characters as well: 4 + 3 + 4 + 1 + 3 makes 15 signs, with the slash and the spaces
// included.
const char NETWORK_KO[] = R"(네트워크 / 넷플레이 가이드
===============
알림: 컨피규레이터의 ‘네트워크 / 넷플레이’ 옵션은 비활성화되어 있습니다 (Work In Progress). 컨피규레이터를 닫고 엔진을 평소처럼 실행하세요.

1. ZeroTier (대부분의 사용자에게 추천): https://www.zerotier.com/
2. Radmin VPN (Windows에서 가장 쉬움): https://www.radmin-vpn.com/
3. Parsec (스트리밍 / 성능 좋은 호스트 PC 한 대): https://parsec.app/

포트 7500. 두 PC의 캐릭터, 스테이지, 스크린팩을 맞춰 주세요.
)";

const char NETPLAY_KO[] = R"(TAVIRO 넷플레이 설정 (엔진 내)
=====================
Taviro.exe를 직접 실행하세요. 먼저 ZeroTier 또는 Radmin VPN으로 PC를 연결하세요.

호스트: Network → Host (IP는 비워 둠). 참가: Network → Join → 호스트 IP. 포트 7500.
)";

const char NETWORK_RU[] = R"(РУКОВОДСТВО ПО СЕТИ / NETPLAY
=============================
Внимание: опция «Сеть / Netplay» в конфигураторе отключена (Work In Progress). Закройте конфигуратор и запустите движок как обычно.

1. ZeroTier (рекомендуется большинству пользователей): https://www.zerotier.com/
2. Radmin VPN (проще всего в Windows): https://www.radmin-vpn.com/
3. Parsec (стриминг / один мощный ПК хоста): https://parsec.app/

Порт 7500; одинаковые персонажи, арены и ScreenPack на обоих ПК.
)";

// Last of the sixteen texts. A further language needs a network and a netplay literal here and an
// entry in each table below; with only one table extended, the other guide would appear in
// English.
const char NETPLAY_RU[] = R"(НАСТРОЙКА NETPLAY В TAVIRO (В ДВИЖКЕ)
=====================================
Запускайте Taviro.exe напрямую, предварительно соединив ПК через ZeroTier или Radmin VPN.

Хост: Network → Host (IP пустой). Подключение: Network → Join → IP хоста. Порт 7500.
)";

} // namespace

// Builds the table on the first call and hands out the same object afterwards, so a caller may
// keep the reference while the program runs. The codes must match the current language's letter
// for letter: "pt-BR" with a hyphen is found, "pt_BR" is not.
const QHash<QString, QString>& NETWORK_GUIDE_TEXT()
{
    // Static, so the eight conversions happen once, and the language guarantees a single
    // construction even if two threads make the first call together.
    static const QHash<QString, QString> texts{
        {"en", text(NETWORK_EN)}, {"es", text(NETWORK_ES)}, {"it", text(NETWORK_IT)},
        {"pt-BR", text(NETWORK_PT_BR)}, {"pt", text(NETWORK_PT)}, {"ja", text(NETWORK_JA)},
        {"ko", text(NETWORK_KO)}, {"ru", text(NETWORK_RU)},
    };
    return texts;
}

// The in-engine counterpart, with the same eight codes as the network table. Equal key sets are
// what make both guides appear in the same language.
const QHash<QString, QString>& TAVIRO_NETPLAY_GUIDE_TEXT()
{
    static const QHash<QString, QString> texts{
        {"en", text(NETPLAY_EN)}, {"es", text(NETPLAY_ES)}, {"it", text(NETPLAY_IT)},
        {"pt-BR", text(NETPLAY_PT_BR)}, {"pt", text(NETPLAY_PT)}, {"ja", text(NETPLAY_JA)},
        {"ko", text(NETPLAY_KO)}, {"ru", text(NETPLAY_RU)},
    };
    return texts;
}

// Tries the exact code first and English second, with no step from a regional code to its base
// language. For "fr" the lookup yields an empty string, so the English text is returned. A table
// without an English entry would give an empty result for such a code.
QString pick_guide_text(const QHash<QString, QString>& texts, const QString& language)
{
    // value() leaves the table unchanged and gives an empty string for an unknown code, so a
    // missing text and an empty one meet in the single test below.
    const QString found = texts.value(language);
    return found.isEmpty() ? texts.value(QStringLiteral("en")) : found;
}

// Chooses the table and leaves the fallback to pick_guide_text. The comparison is case-sensitive,
// so "Network" or an empty kind leads to the in-engine guide; an unknown kind is not reported.
QString guide_text(const QString& kind)
{
    // Both branches refer to the same constant type, so the reference binds without copying a
    // table, and only the chosen table gets built.
    const auto& texts = kind == QLatin1String("network") ? NETWORK_GUIDE_TEXT() : TAVIRO_NETPLAY_GUIDE_TEXT();
    // The language is read at each call: a text fetched before a language switch stays as it was
    // until the caller asks again.
    return pick_guide_text(texts, current_language());
}

} // namespace taviro
