<?php
// The values of the parameters of one control of a page.
// GET PAGE=<page number>, N=<count>, D<i>, T<i>, M<i>, C<i>, A<i>, P<i> for each parameter.
require_once __DIR__ . '/XLogin.php';

$page = xopenPageRequest($_GET, false);
$keys = xrequestAddresses($_GET, xopenPageParameters($page), false);
if ($keys === null)
    xfail(400, 'parameter not on this page');
xanswerValues($keys, 'GET');
