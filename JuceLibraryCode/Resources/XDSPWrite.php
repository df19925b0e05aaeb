<?php
// Sets the parameters of one control of a page to one value; answers the values they then hold.
// POST PAGE, N, D<i>, T<i>, M<i>, C<i>, A<i>, P<i> as for XDSPRead.php, VALUE=<integer>, and
// PRESET=1 for a preset recall, which may name the page's preset parameter on other devices.
require_once __DIR__ . '/XLogin.php';

$page = xopenPageRequest($_POST, true);
$value = xrequestNumber($_POST, 'VALUE', X_INT_MIN, X_INT_MAX);
if ($value === null)
    xfail(400, 'bad value');
$keys = xrequestAddresses($_POST, xopenPageParameters($page), ($_POST['PRESET'] ?? '') === '1');
if ($keys === null)
    xfail(400, 'parameter not on this page');
xanswerValues($keys, 'SET', ' ' . $value);
