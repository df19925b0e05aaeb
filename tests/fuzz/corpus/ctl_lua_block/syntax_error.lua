return {, 'never'
--bytes--
