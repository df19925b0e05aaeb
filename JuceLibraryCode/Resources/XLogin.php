<?php
// Log-in to a web control page, and what the other CGI scripts of the pages share: the list of
// the pages, their passwords (conf/password.conf), the parameters each page shows
// (conf/webserver.conf), the session and the exchange with the unit's parameter service.
//
// No request value names a file: the pages are found by listing the web folder, and every
// request value is checked against a pattern and against these lists before it is used.
// Passwords are only compared; they are never shown or logged.
//
// The parameter service of the unit answers on a loopback port, one line per request line:
//   "GET <device> <type> <module> <channel> <aux> <param>"                 -> "OK <value>"
//   "SET <device> <type> <module> <channel> <aux> <param> <value>"         -> "OK <value>"
//   "STEP <device> <type> <module> <channel> <aux> <param> <steps> <min> <max>" -> "OK <value>"
// and "ERR <text>" for a parameter it cannot reach; the device is "0x" and 12 hex digits.

const X_SERVICE_HOST = '127.0.0.1';
const X_SERVICE_PORT = 10010;
const X_SERVICE_SECONDS = 2;
const X_MAX_ADDRESSES = 64;
const X_INT_MIN = -2147483648;
const X_INT_MAX = 2147483647;

function xconfFolder(): string
{
    return dirname(__DIR__, 2) . '/conf';
}

// Page file name => page number, read from the object list each page loads.
function xwebPages(): array
{
    $pages = [];
    foreach (glob(dirname(__DIR__) . '/*.html') ?: [] as $file) {
        $name = basename($file);
        if ($name === 'index.html')
            continue;
        $head = @file_get_contents($file, false, null, 0, 16384);
        if (is_string($head) && preg_match('#<script src="javascript/XObjectList_([0-9]{1,6})\.js">#', $head, $match))
            $pages[$name] = (int) $match[1];
    }
    return $pages;
}

function xreadConf(string $name): ?SimpleXMLElement
{
    $text = @file_get_contents(xconfFolder() . '/' . $name);
    if (!is_string($text) || $text === '')
        return null;
    $previous = libxml_use_internal_errors(true);
    $xml = simplexml_load_string($text, 'SimpleXMLElement', LIBXML_NONET);
    libxml_clear_errors();
    libxml_use_internal_errors($previous);
    return $xml === false ? null : $xml;
}

// Page file name => password of the pages that have one; null when the file cannot be read, so
// that no page opens by mistake.
function xpagePasswords(): ?array
{
    $xml = xreadConf('password.conf');
    if ($xml === null)
        return null;
    $passwords = [];
    foreach ($xml->xpath('/KORVEL/PAGE') ?: [] as $page)
        $passwords[(string) $page->PAGE_NAME] = (string) $page->PASSWORD;
    return $passwords;
}

function xstartSession(): void
{
    if (session_status() === PHP_SESSION_ACTIVE)
        return;
    ini_set('session.use_strict_mode', '1');
    session_set_cookie_params(['path' => '/', 'httponly' => true, 'samesite' => 'Strict']);
    session_start();
}

function xisPageOpen(string $page): bool
{
    $passwords = xpagePasswords();
    if ($passwords === null)
        return false;
    return !array_key_exists($page, $passwords) || !empty($_SESSION['pages'][$page]);
}

function xnumber($text, int $low, int $high): ?int
{
    if (!is_string($text) || !preg_match('/^-?[0-9]{1,10}$/', $text))
        return null;
    $value = (int) $text;
    return $value < $low || $value > $high ? null : $value;
}

function xrequestNumber(array $source, string $name, int $low, int $high): ?int
{
    return xnumber($source[$name] ?? null, $low, $high);
}

// A device ID as "0x" and 12 upper-case hex digits, from any "0x" form of up to 12 digits.
function xdevice($text): ?string
{
    if (!is_string($text) || !preg_match('/^0x([0-9A-Fa-f]{1,12})$/', $text, $match))
        return null;
    return '0x' . str_pad(strtoupper($match[1]), 12, '0', STR_PAD_LEFT);
}

function xaddressKey(string $device, int $type, int $module, int $channel, int $aux, int $param): string
{
    return "$device/$type/$module/$channel/$aux/$param";
}

// The keys of the parameters the page shows: webserver.conf lists each once with its pages.
function xpageParameters(int $pageNumber): ?array
{
    $xml = xreadConf('webserver.conf');
    if ($xml === null)
        return null;
    $keys = [];
    foreach ($xml->xpath('/KORVEL/DSP_DATA/DSP') ?: [] as $line) {
        $device = xdevice((string) $line['DEV']);
        $fields = [];
        foreach (['MT' => 255, 'MOD' => 65535, 'CH' => 255, 'AUX' => 255, 'PARAM' => 255] as $name => $high)
            $fields[] = xnumber((string) $line[$name], 0, $high);
        if ($device === null || in_array(null, $fields, true))
            continue;
        foreach (explode(',', (string) $line['PAGE']) as $page) {
            if (xnumber(trim($page), 0, 999999) === $pageNumber) {
                $keys[] = xaddressKey($device, ...$fields);
                break;
            }
        }
    }
    return array_values(array_unique($keys));
}

// The parameters a request names (N, then D, T, M, C, A and P of each), each one the page shows;
// a preset recall may name the page's module parameter on other devices. Null when one is refused.
function xrequestAddresses(array $source, array $allowed, bool $anyDevice): ?array
{
    $count = xrequestNumber($source, 'N', 1, X_MAX_ADDRESSES);
    if ($count === null)
        return null;
    $allowedKeys = array_flip($allowed);
    $moduleKeys = [];
    foreach ($allowed as $key)
        $moduleKeys[substr($key, strpos($key, '/'))] = true;
    $keys = [];
    for ($i = 0; $i < $count; ++$i) {
        $device = xdevice($source["D$i"] ?? null);
        $fields = [xrequestNumber($source, "T$i", 0, 255), xrequestNumber($source, "M$i", 0, 65535),
                   xrequestNumber($source, "C$i", 0, 255), xrequestNumber($source, "A$i", 0, 255),
                   xrequestNumber($source, "P$i", 0, 255)];
        if ($device === null || in_array(null, $fields, true))
            return null;
        $key = xaddressKey($device, ...$fields);
        if (!isset($allowedKeys[$key]) && !($anyDevice && isset($moduleKeys[substr($key, strpos($key, '/'))])))
            return null;
        $keys[] = $key;
    }
    return array_values(array_unique($keys));
}

function xfail(int $code, string $text): void
{
    http_response_code($code);
    echo json_encode(['error' => $text]);
    exit;
}

// Opens a data request of a page's script: the page number must name a page that the session
// may use. Answers and ends the script when it does not. Returns the page number.
function xopenPageRequest(array $source, bool $post): int
{
    header('Content-Type: application/json; charset=utf-8');
    header('Cache-Control: no-store');
    if ($post && ($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST')
        xfail(405, 'POST only');
    // A page's script sends this header; a form of another site cannot.
    if (($_SERVER['HTTP_X_REQUESTED_WITH'] ?? '') !== 'XMLHttpRequest')
        xfail(403, 'not a page request');
    $number = xrequestNumber($source, 'PAGE', 0, 999999);
    if ($number === null)
        xfail(400, 'bad page number');
    $page = array_search($number, xwebPages(), true);
    if ($page === false)
        xfail(404, 'unknown page');
    xstartSession();
    $open = xisPageOpen($page);
    session_write_close();
    if (!$open)
        xfail(403, 'log-in required');
    return $number;
}

// The page's parameters, or the end of the script when its settings cannot be read.
function xopenPageParameters(int $page): array
{
    $keys = xpageParameters($page);
    if ($keys === null)
        xfail(500, 'page settings cannot be read');
    return $keys;
}

// Sends the lines to the parameter service; the value answered to each, null where it answered
// an error or nothing. Null when the service cannot be reached.
function xexchange(array $lines): ?array
{
    $socket = @fsockopen(X_SERVICE_HOST, X_SERVICE_PORT, $errorNumber, $errorText, X_SERVICE_SECONDS);
    if ($socket === false)
        return null;
    stream_set_timeout($socket, X_SERVICE_SECONDS);
    $answers = array_fill(0, count($lines), null);
    if (fwrite($socket, implode("\n", $lines) . "\n") !== false) {
        foreach ($lines as $i => $line) {
            $reply = fgets($socket, 256);
            if ($reply === false)
                break;
            if (preg_match('/^OK (-?[0-9]{1,10})\r?\n?$/', $reply, $match))
                $answers[$i] = xnumber($match[1], X_INT_MIN, X_INT_MAX);
        }
    }
    fclose($socket);
    return $answers;
}

// Runs the command on every parameter and answers the values as the page scripts read them.
function xanswerValues(array $keys, string $command, string $tail = ''): void
{
    $values = [];
    if (count($keys) > 0) {
        $lines = [];
        foreach ($keys as $key)
            $lines[] = $command . ' ' . str_replace('/', ' ', $key) . $tail;
        $answers = xexchange($lines);
        if ($answers === null)
            xfail(503, 'parameter service not answering');
        foreach ($keys as $i => $key)
            $values[$key] = $answers[$i];
    }
    echo json_encode(['values' => (object) $values], JSON_UNESCAPED_SLASHES);
}

function xredirect(string $file): void
{
    header('Location: ../' . rawurlencode($file), true, 303);
}

function xloginPage(string $page, string $note, int $code): void
{
    http_response_code($code);
    header('Content-Type: text/html; charset=utf-8');
    $text = function (string $value): string { return htmlspecialchars($value, ENT_QUOTES | ENT_HTML5, 'UTF-8'); };
    echo "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    echo "<title>Web Control Log-in</title>\n<link rel=\"stylesheet\" href=\"../styles/XHome.css\" />\n</head>\n";
    echo "<body>\n<div class=\"XHeader\"><p>Log-in", $page === '' ? '' : ' - ' . $text(substr($page, 0, -5)), "</p></div>\n";
    echo "<div class=\"XButtonList\" align=\"center\">\n";
    if ($note !== '')
        echo "<div class=\"XMessage\"><p>", $text($note), "</p></div>\n";
    if ($page !== '') {
        echo "<form method=\"post\" action=\"XLogin.php\">\n<input type=\"hidden\" name=\"PAGE\" value=\"", $text($page), "\">\n";
        echo "<div><input type=\"password\" name=\"PASSWORD\" autofocus autocomplete=\"current-password\"></div>\n";
        echo "<div><input class=\"XPageButton\" type=\"submit\" value=\"Log in\"></div>\n</form>\n";
    }
    echo "<div><input class=\"XPageButton\" type=\"button\" value=\"Home\" onClick=\"window.location='../index.html'\"></div>\n";
    echo "</div>\n</body>\n</html>\n";
}

// PAGE names the page file; a log-out button names none (".html") and ends the session.
function xloginMain(): void
{
    header('Cache-Control: no-store');
    $page = $_POST['PAGE'] ?? $_GET['PAGE'] ?? '';
    if (!is_string($page) || !preg_match('/^[A-Za-z0-9_-]{0,200}\.html$/', $page)) {
        xloginPage('', 'Unknown page.', 400);
        return;
    }
    xstartSession();
    if ($page === '.html') {
        $_SESSION = [];
        session_destroy();
        xredirect('index.html');
        return;
    }
    if (!array_key_exists($page, xwebPages())) {
        xloginPage('', 'Unknown page.', 404);
        return;
    }
    $passwords = xpagePasswords();
    if ($passwords === null) {
        xloginPage('', 'The page settings cannot be read.', 500);
        return;
    }
    if (!array_key_exists($page, $passwords) || !empty($_SESSION['pages'][$page])) {
        xredirect($page);
        return;
    }
    if (($_SERVER['REQUEST_METHOD'] ?? '') === 'POST') {
        $given = $_POST['PASSWORD'] ?? null;
        if (is_string($given) && hash_equals($passwords[$page], $given)) {
            session_regenerate_id(true);
            $_SESSION['pages'][$page] = true;
            xredirect($page);
            return;
        }
        // A wrong guess costs time.
        sleep(1);
        xloginPage($page, 'Wrong password.', 403);
        return;
    }
    xloginPage($page, '', 200);
}

if (realpath($_SERVER['SCRIPT_FILENAME'] ?? '') === realpath(__FILE__))
    xloginMain();
