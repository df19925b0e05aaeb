<?php
// Moves the parameters of one control of a page by a number of steps on the unit, kept inside
// the control's range (the up and down keys of the dials); answers the values they then hold.
// POST PAGE, N, D<i>, T<i>, M<i>, C<i>, A<i>, P<i> as for XDSPRead.php, STEP, MIN and MAX.
require_once __DIR__ . '/XLogin.php';

$page = xopenPageRequest($_POST, true);
$step = xrequestNumber($_POST, 'STEP', -1000000, 1000000);
$low = xrequestNumber($_POST, 'MIN', X_INT_MIN, X_INT_MAX);
$high = xrequestNumber($_POST, 'MAX', X_INT_MIN, X_INT_MAX);
if ($step === null || $low === null || $high === null || $low > $high)
    xfail(400, 'bad step or range');
$keys = xrequestAddresses($_POST, xopenPageParameters($page), false);
if ($keys === null)
    xfail(400, 'parameter not on this page');
xanswerValues($keys, 'STEP', " $step $low $high");
