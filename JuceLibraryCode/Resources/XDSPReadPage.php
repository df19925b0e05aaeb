<?php
// The values of every parameter a control page shows (its first view and its polling).
// GET PAGE=<page number>.
require_once __DIR__ . '/XLogin.php';

$page = xopenPageRequest($_GET, false);
xanswerValues(xopenPageParameters($page), 'GET');
